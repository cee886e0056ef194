#include "tools/arctool/ArcTool.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "archive/ArcWriter.h"
#include "platform/core/Encoding.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/archive/ToolArchive.h"
#include "tools/support/ToolText.h"

namespace fs = std::filesystem;

namespace arctool {

namespace {

// Every refusal is one line on err, after the tool's name.
struct Refusal {
    std::ostream& err;
    int operator()(const std::string& why) const {
        err << ToolLine("tessel-arctool", why);
        return 1;
    }
};

}  // namespace

int Pack(const fs::path& folder, const fs::path& archive, std::ostream& err, bool bHidden) {
    const Refusal fail{err};
    std::vector<fs::path> files;
    std::string why;
    if (!ListFolder(folder, bHidden, files, &why)) return fail(why);
    // The archive written into its own folder is not one of its files: a second run replaces it.
    std::erase_if(files, [&](const fs::path& file) { return IsSameFile(file, archive); });
    // Names and sizes first: what the reader would refuse is refused before anything is read.
    std::vector<ArcWriteEntry> entries;
    ArchiveEntryNames names;
    unsigned long long total = 0;
    for (const auto& file : files) {
        std::error_code ec;
        if (fs::is_directory(file, ec)) return fail("sub-folders cannot be packed: " + file.string());
        std::string sjis;
        if (!names.Add(file, file.filename().string(), sjis, &why)) return fail(why);
        // Anything but a regular file has no size here; reading it says why it cannot be packed.
        const unsigned long long size = fs::file_size(file, ec);
        if (!ec && size > CArcFile::kMaxEntrySize)
            return fail(file.string() + ": " + std::to_string(size) + " bytes, more than an archive entry holds (at most " +
                        std::to_string(CArcFile::kMaxEntrySize) + ")");
        if (!ec && (total += size) > kArchiveSizeLimit)
            return fail(folder.string() + ": the files come to " + std::to_string(total) +
                        " bytes or more, more than an archive holds (at most " + std::to_string(kArchiveSizeLimit) + ")");
        entries.push_back(ArcWriteEntry{CString(sjis), {}});
    }
    // What the archive's 32-bit offsets leave for the files not read yet (a file may grow meanwhile).
    unsigned long long room = kArchiveSizeLimit;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!ReadInputFile(files[i], entries[i].data, &why, std::min<unsigned long long>(room, CArcFile::kMaxEntrySize)))
            return fail(why);
        room -= entries[i].data.size();
    }
    std::vector<BYTE> bytes;
    try {
        bytes = BuildArchive(entries);
    } catch (const std::bad_alloc&) {
        throw;  // RunTool says so, naming the command line, as in every tool
    } catch (const std::exception& e) {
        return fail(archive.string() + ": " + e.what());
    }
    if (!WriteOutputFile(archive, bytes, &why)) return fail(why);
    return 0;
}

int List(const fs::path& archive, std::ostream& out, std::ostream& err) {
    CArcFile arc;
    std::string why;
    if (!OpenToolArchive(arc, archive, &why)) return Refusal{err}(why);
    for (const auto& e : arc.GetEntries())
        out << ShownName(Cp932ToUtf8(e.strName.str())) << "\t" << e.dwSize << "\t" << e.dwOffset << "\n";
    return 0;
}

int Extract(const fs::path& archive, const fs::path& folder, std::ostream& err) {
    const Refusal fail{err};
    CArcFile arc;
    std::string why;
    if (!OpenToolArchive(arc, archive, &why)) return fail(why);
    // Where each entry goes, all settled before anything is written.
    int result = 0;
    std::set<std::string> lowered;
    const std::string in = archive.string() + ": ";
    std::vector<std::pair<const ArcEntry*, std::string>> outputs;
    for (const auto& e : arc.GetEntries()) {
        std::string utf8;
        const bool plain = EntryFileName(e.strName, utf8);
        // A file whose name moves the cursor or breaks a line is made by nobody on purpose.
        if (HasControlCharacter(utf8))
            return fail(in + "the entry name " + utf8 + " holds a control character: nothing was extracted");
        if (!plain) {
            result = fail(in + "skipped an entry whose name is not a plain file name: " + utf8);
            continue;
        }
        if (!lowered.insert(MakeLowerDBCS(e.strName.str())).second) {
            result = fail(in + "skipped " + utf8 + ": an earlier entry has the same name");
            continue;
        }
        if (!OutputIsNotAnInput(folder / fs::path(utf8), {archive}, &why)) return fail(why);
        outputs.emplace_back(&e, std::move(utf8));
    }
    std::error_code made, exists;
    if (!folder.empty()) fs::create_directories(folder, made);
    if (!CheckFolder(folder, "write", &why)) {
        // Why the folder could not be made says more than that it is not there.
        if (made && !fs::exists(folder, exists)) why = "cannot write " + folder.string() + ": " + FileErrorReason(made.value());
        return fail(why);
    }
    for (const auto& [entry, utf8] : outputs) {
        std::vector<BYTE> bytes;
        try {
            const int n = arc.ReadAlloc(entry->strName, bytes, CArcFile::kMaxEntrySize);
            if (n != static_cast<int>(entry->dwSize)) {
                result = fail(in + "short read of " + utf8 + ": " + std::to_string(std::max(n, 0)) + " of its " +
                              std::to_string(entry->dwSize) + " bytes are in the file");
                continue;
            }
        } catch (const CException& ex) {
            return fail(in + utf8 + ": " + Cp932ToUtf8(ex.Describe().str()));
        }
        if (!WriteOutputFile(folder / fs::path(utf8), bytes, &why)) return fail(why);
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
