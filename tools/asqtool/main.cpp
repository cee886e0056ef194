// tessel-asqtool: ASQ animation files.
//   tessel-asqtool build SHEET DESCRIPTION.txt OUTPUT.asq
//   tessel-asqtool dump INPUT.asq
#include <cstdio>
#include <string>

#include "platform/core/Encoding.h"
#include "tools/asqtool/AsqWriter.h"
#include "tools/support/ToolFiles.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tessel-asqtool build SHEET DESCRIPTION.txt OUTPUT.asq\n"
                 "       tessel-asqtool dump INPUT.asq\n");
    return 2;
}

bool ReadFile(const char* path, std::string* pOut) {
    std::vector<BYTE> bytes;
    if (!ReadInputFile(path, bytes)) return false;
    pOut->assign(bytes.begin(), bytes.end());
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tessel-asqtool: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::string text;
    if (command == "dump" && argc == 3) {
        if (!ReadFile(argv[2], &text)) return Fail(std::string("cannot read ") + argv[2]);
        std::string out;
        const bool ok = DumpAsq(std::vector<BYTE>(text.begin(), text.end()), &out);
        std::fputs(out.c_str(), ok ? stdout : stderr);
        return ok ? 0 : 1;
    }
    if (command != "build" || argc != 5) return Usage();
    if (!ReadFile(argv[3], &text)) return Fail(std::string("cannot read ") + argv[3]);
    AsqLayout layout;
    std::string error;
    if (!ParseAsqDescription(text, &layout, &error)) return Fail(std::string(argv[3]) + ": " + error);
    layout.strSheet = Utf8ToCp932(argv[2]);  // image names are Shift-JIS inside the engine
    const std::vector<BYTE> bytes = BuildAsq(layout);
    if (const int error = WriteOutputFile(argv[4], bytes))
        return Fail(std::string("cannot write ") + argv[4] + ": " + FileErrorReason(error));
    std::printf("%s: %zu frames\n", argv[4], layout.frames.size());
    return 0;
}
