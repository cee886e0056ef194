// Script tool: assembles the text form into .acd files, disassembles them, and builds a folder
// of sources into a script archive.
//
//   tessel-acdasm asm <in.txt> <out.acd>
//   tessel-acdasm dis <in.acd> [<out.txt>]
//   tessel-acdasm build [--hidden] <folder> <archive>   every <name>.txt becomes the entry <name>.acd
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "archive/ArcWriter.h"
#include "script/AcdText.h"
#include "tools/acdasm/ScriptSources.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolRun.h"
#include "tools/support/ToolText.h"

namespace {

constexpr char kTool[] = "tessel-acdasm";

// Used for text and for binary .acd input alike: the string is built from the byte range, so zero
// bytes inside it are kept.
std::string ReadFile(const std::string& path) {
    std::vector<BYTE> bytes;
    std::string why;
    if (!ReadInputFile(path, bytes, &why)) throw std::runtime_error(why);
    return std::string(bytes.begin(), bytes.end());
}

// Before anything is read or written.
void RefuseOutputOverInput(const std::string& output, const std::string& input) {
    // Writing over the input would destroy the source, so Run calls this ahead of ReadFile for
    // asm, and for dis when an output is named.
    std::string why;
    if (!OutputIsNotAnInput(output, {input}, &why)) throw std::runtime_error(why);
}

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::string why;
    if (!WriteOutputFile(path, data, size, &why)) throw std::runtime_error(why);
}

// The source assembled, or false after saying where it is wrong.
bool Assemble(const std::string& name, const std::string& source, std::vector<BYTE>& image) {
    AcdTextError error;
    if (AssembleAcd(source, image, error)) return true;
    std::cerr << ToolLine(kTool, name + ":" + std::to_string(error.nLine) + ": " + error.strMessage);
    return false;
}

// The messages the engine would type shifted: a warning each, the script is still written.
void WarnSingleByteMessages(const std::string& name, std::string_view text) {
    // The source is parsed a second time because Assemble yields only the finished image, while
    // the search needs the script lines.
    std::vector<CScriptLine> lines;
    AcdTextError error;
    // Silent on failure: the callers get here only after Assemble has succeeded, and that is where
    // errors are reported.
    if (!AssembleAcdText(text, lines, error)) return;
    for (const AcdMessageWarning& w : FindSingleByteInMessages(lines))
        std::cerr << ToolLine(kTool, name + ":" + std::to_string(w.nSrcLine) +
                                         ": warning: the message holds the single-byte character \"" + w.strCharacter +
                                         "\"; the engine types a message in pairs of bytes, so the rest is shifted "
                                         "(write it in full width)");
}

int Usage() {
    std::cerr << "usage: tessel-acdasm asm <in.txt> <out.acd>\n"
                 "       tessel-acdasm dis <in.acd> [<out.txt>]\n"
                 "       tessel-acdasm build [--hidden] <folder> <archive>   (dot files only with --hidden)\n";
    // Wrong usage gives 2, apart from the 1 of a failed run.
    return 2;
}

// The archive is written only after every source has assembled. The first bad source ends the
// build with 1, and an existing archive is left untouched.
int Build(const std::string& folder, const std::string& archive, bool bHidden) {
    std::vector<std::filesystem::path> files;
    const std::vector<AcdSource> sources = ReadScriptSources(folder, bHidden, archive, &files);
    // The engine refuses an archive of no script.
    if (sources.empty())
        throw std::runtime_error(folder + ": no *.txt file to build scripts from: nothing was written");
    std::vector<ArcWriteEntry> entries;
    // files[i] is the path that sources[i] was read from: the path serves the messages,
    // strEntryName the archive.
    for (size_t i = 0; i < sources.size(); ++i) {
        ArcWriteEntry entry{sources[i].strEntryName, {}};
        if (!Assemble(files[i].string(), sources[i].strText, entry.data)) return 1;
        WarnSingleByteMessages(files[i].string(), sources[i].strText);
        entries.push_back(std::move(entry));
    }
    const std::vector<BYTE> bytes = BuildArchive(entries);
    WriteFile(archive, bytes.data(), bytes.size());
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 3 && args[0] == "asm") {
        std::vector<BYTE> image;
        RefuseOutputOverInput(args[2], args[1]);
        const std::string source = ReadFile(args[1]);
        if (!Assemble(args[1], source, image)) return 1;
        WarnSingleByteMessages(args[1], source);
        // Reached only with a complete image, so a source with an error leaves the output file as
        // it was. Warnings do not stop the write.
        WriteFile(args[2], image.data(), image.size());
        return 0;
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "dis") {
        if (args.size() == 3) RefuseOutputOverInput(args[2], args[1]);
        // The bytes pass through a string because ReadFile serves both directions; they are copied
        // into a vector for the disassembler.
        const std::string bytes = ReadFile(args[1]);
        std::string text, error;
        if (!DisassembleAcd(std::vector<BYTE>(bytes.begin(), bytes.end()), text, error)) {
            std::cerr << ToolLine(kTool, args[1] + ": " + error);
            return 1;
        }
        // Without an output name the text goes to standard output, while errors go to standard
        // error, so the listing can be piped.
        if (args.size() == 3) WriteFile(args[2], text.data(), text.size());
        else std::cout << text;
        return 0;
    }
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2], false);
    if (args.size() == 4 && args[0] == "build" && args[1] == "--hidden") return Build(args[2], args[3], true);
    return Usage();
}

}  // namespace

// Turns the exceptions thrown by the helpers into one line on standard error and exit code 1.
static int Command(int argc, char** argv) {
    try {
        // argv + 1 leaves out the program name, so args[0] is the subcommand.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stand first or the general
        // one would take it.
        throw;  // RunTool says so, naming the command line, as in every tool
    } catch (const std::exception& e) {
        std::cerr << ToolLine(kTool, e.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    return RunTool("tessel-acdasm", argc, argv, [&] { return Command(argc, argv); });
}
