#pragma once
// The save tool: what a slot save or the system file "0.sav" holds, field by field as the engine
// reads it, or why the engine refuses it (on the error stream, after what was read).
//
//   tessel-savetool dump FILE [--scenes N] [--scripts FOLDER]
//
// A slot file (its first line reads "SAV") shows its header, its lengths and then the state
// stream's fields under the engine's names; any other file is read as the system file. The
// stream holds one scene record per virtual VRAM without their number: --scenes gives it, else
// the tool takes the first count from 1 to 20 the stream reads with. --scripts names the script
// folder (holding archive "01", opened by the folder's path as given), against whose scripts the call frames and the program counter
// are checked as a load checks them (a folder whose scripts do not load is an error); without it
// they are not checked.
#include <optional>
#include <ostream>
#include <string>

namespace savetool {

struct DumpOptions {
    std::optional<int> nScenes;
    std::optional<std::string> strScriptDir;  // an empty one is refused as empty
};

// 0 when the file reads as the engine would load it, 1 when it refuses it (after the reason).
int Dump(const std::string& path, const DumpOptions& options, std::ostream& out, std::ostream& err);
// The command line; 2 for a wrong one.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace savetool
