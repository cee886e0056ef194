#include "tools/arctool/ArcTool.h"

#include <set>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "platform/core/Encoding.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/msg/MessageBox.h"
#include "tools/support/ToolFiles.h"

namespace fs = std::filesystem;

namespace arctool {

namespace {

// Boxes the archive reader shows become lines on err, after the archive's name.
class BoxesToStream {
public:
    BoxesToStream(std::ostream& err, const fs::path& archive) {
        m_previous = SetMessageBoxHandler([this, &err, archive](const MessageBoxRequest& r) -> int {
            err << "arctool: " << archive.string() << ": " << Cp932ToUtf8(r.text.str()) << "\n";
            ++m_nShown;
            return IDOK;
        });
    }
    ~BoxesToStream() { SetMessageBoxHandler(std::move(m_previous)); }
    BoxesToStream(const BoxesToStream&) = delete;
    BoxesToStream& operator=(const BoxesToStream&) = delete;

    int Shown() const { return m_nShown; }

private:
    MessageBoxHandler m_previous;
    int m_nShown = 0;
};

bool OpenArchive(CArcFile& arc, const fs::path& archive, std::ostream& err) {
    BoxesToStream boxes(err, archive);
    try {
        if (arc.Open(FromNativePath(archive.string()))) return true;
        // The reader fails silently on a file it cannot open: ask the file layer why.
        if (boxes.Shown() == 0) {
            CFileException cause(CFileException::none, CString());
            CFile file;
            const bool opened = file.Open(FromNativePath(archive.string()), CFile::modeRead, &cause);
            err << "arctool: cannot open " << archive.string() << ": "
                << (opened ? std::string("not an archive") : FileErrorReason(cause.m_lOsError)) << "\n";
        }
    } catch (const CException& e) {
        err << "arctool: " << archive.string() << ": " << e.Describe().str() << "\n";
    }
    return false;
}

// A name extraction may use: one path component, converting back to the same Shift-JIS bytes.
bool SafeEntryName(const CString& name, std::string& utf8) {
    utf8 = Cp932ToUtf8(name.str());
    if (utf8.empty() || utf8 == "." || utf8 == "..") return false;
    if (utf8.find_first_of("/\\") != std::string::npos) return false;
    return Utf8ToCp932(utf8) == name.str();
}

}  // namespace

int Pack(const fs::path& folder, const fs::path& archive, std::ostream& err, bool bHidden) {
    std::vector<fs::path> files;
    std::string why;
    if (!ListFolder(folder, bHidden, files, &why)) {
        err << "arctool: " << why << "\n";
        return 1;
    }
    // The archive written into its own folder is not one of its files: a second run replaces it.
    std::erase_if(files, [&](const fs::path& file) { return IsSameFile(file, archive); });
    std::vector<ArcWriteEntry> entries;
    std::set<std::string> lowered;
    // What the archive's 32-bit offsets leave for the files not read yet.
    unsigned long long room = kArchiveSizeLimit;
    for (const auto& file : files) {
        std::error_code ec;
        if (fs::is_directory(file, ec)) {
            err << "arctool: sub-folders cannot be packed: " << file.string() << "\n";
            return 1;
        }
        const std::string utf8 = file.filename().string();
        const std::string sjis = Utf8ToCp932(utf8);
        if (Cp932ToUtf8(sjis) != utf8) {
            err << "arctool: name has no Shift-JIS form: " << utf8 << "\n";
            return 1;
        }
        if (sjis.size() > static_cast<size_t>(CArcFile::kNameSize)) {
            err << "arctool: name longer than 30 bytes in Shift-JIS: " << utf8 << "\n";
            return 1;
        }
        if (!lowered.insert(MakeLowerDBCS(sjis)).second) {
            err << "arctool: names differ only in case: " << utf8 << "\n";
            return 1;
        }
        ArcWriteEntry entry{CString(sjis), {}};
        if (!ReadInputFile(file, entry.data, &why, room)) {
            err << "arctool: " << why << "\n";
            return 1;
        }
        room -= entry.data.size();
        entries.push_back(std::move(entry));
    }
    std::vector<BYTE> bytes;
    try {
        bytes = BuildArchive(entries);
    } catch (const std::exception& e) {
        err << "arctool: " << e.what() << "\n";
        return 1;
    }
    if (!WriteOutputFile(archive, bytes, &why)) {
        err << "arctool: " << why << "\n";
        return 1;
    }
    return 0;
}

int List(const fs::path& archive, std::ostream& out, std::ostream& err) {
    CArcFile arc;
    if (!OpenArchive(arc, archive, err)) return 1;
    for (const auto& e : arc.GetEntries())
        out << Cp932ToUtf8(e.strName.str()) << "\t" << e.dwSize << "\t" << e.dwOffset << "\n";
    return 0;
}

int Extract(const fs::path& archive, const fs::path& folder, std::ostream& err) {
    CArcFile arc;
    if (!OpenArchive(arc, archive, err)) return 1;
    // Where each entry goes, all settled before anything is written.
    int result = 0;
    std::set<std::string> lowered;
    std::vector<std::pair<const ArcEntry*, std::string>> outputs;
    for (const auto& e : arc.GetEntries()) {
        std::string utf8;
        if (!SafeEntryName(e.strName, utf8)) {
            err << "arctool: skipped an entry whose name is not a plain file name: " << utf8 << "\n";
            result = 1;
            continue;
        }
        if (!lowered.insert(MakeLowerDBCS(e.strName.str())).second) {
            err << "arctool: skipped " << utf8 << ": an earlier entry has the same name\n";
            result = 1;
            continue;
        }
        std::string why;
        if (!OutputIsNotAnInput(folder / fs::path(utf8), {archive}, &why)) {
            err << "arctool: " << why << "\n";
            return 1;
        }
        outputs.emplace_back(&e, std::move(utf8));
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        err << "arctool: cannot create " << folder.string() << "\n";
        return 1;
    }
    for (const auto& [entry, utf8] : outputs) {
        std::vector<BYTE> bytes;
        try {
            if (arc.ReadAlloc(entry->strName, bytes) != static_cast<int>(entry->dwSize)) {
                err << "arctool: short read of " << utf8 << "\n";
                result = 1;
                continue;
            }
        } catch (const CException& ex) {
            err << "arctool: " << utf8 << ": " << ex.Describe().str() << "\n";
            return 1;
        }
        std::string why;
        if (!WriteOutputFile(folder / fs::path(utf8), bytes, &why)) {
            err << "arctool: " << why << "\n";
            return 1;
        }
    }
    return result;
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pack" && argc == 4) return Pack(argv[2], argv[3], err, false);
    if (command == "pack" && argc == 5 && std::string(argv[2]) == "--hidden") return Pack(argv[3], argv[4], err, true);
    if (command == "list" && argc == 3) return List(argv[2], out, err);
    if (command == "extract" && argc == 4) return Extract(argv[2], argv[3], err);
    err << "usage: tessel-arctool pack [--hidden] <folder> <archive>   (dot files only with --hidden)\n"
           "       tessel-arctool list <archive>\n"
           "       tessel-arctool extract <archive> <folder>\n";
    return 2;
}

}  // namespace arctool
