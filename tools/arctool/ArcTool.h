#pragma once
// The archive tool's commands: pack a folder into an archive, list one, extract one. Paths are
// native (UTF-8) and opened as given; entry names are stored in Shift-JIS. Each returns 0 on
// success and 1 after writing why to err ("tessel-arctool: " and one line).
#include <filesystem>
#include <ostream>

namespace arctool {

// Packs the files directly inside folder, in name order; names beginning with a dot are left out
// unless bHidden, and so is the archive itself when it is written into the folder. Fails, before
// reading any file, on a sub-folder, a name the entry-name rule refuses (ArchiveEntryNames), a
// file larger than the reader takes as an entry or files together larger than an archive holds;
// and on anything else that is not a regular file (a FIFO, a device, a link to one, a dangling
// link).
int Pack(const std::filesystem::path& folder, const std::filesystem::path& archive, std::ostream& err,
         bool bHidden = false);
// One line per entry in directory order: name (UTF-8, control characters shown as "\xHH"), size,
// offset.
int List(const std::filesystem::path& archive, std::ostream& out, std::ostream& err);
// Writes every entry into folder (created when missing). An archive holding a name with a control
// character is refused as a whole, before anything is written. Names that would leave the folder, and
// later entries that the engine cannot reach because an earlier name is equal but for case, are
// skipped with a message and make the result 1. Each file is written as every tool writes its
// output: a symbolic link, or anything but a regular file, in its place stops the extraction. An
// entry that would be written over the archive itself refuses the whole extraction, before any
// file is written.
int Extract(const std::filesystem::path& archive, const std::filesystem::path& folder, std::ostream& err);

// The command line: pack <folder> <archive> | list <archive> | extract <archive> <folder>.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace arctool
