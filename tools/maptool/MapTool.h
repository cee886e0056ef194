#pragma once
// The map tool: town maps (".mmp") from a small text grid and back.
//
// The grid text: one line per row of cells, north first; cells separated by spaces. A cell is its
// kind, "." floor, "#" wall, "E" event, "H" event with "H" in its label or a number 0 to 15,
// optionally followed by its event direction, "n", "e", "s", "w" or ":" and a number 0 to 15.
// Blank lines and lines starting with ";" are skipped; a line "tag N" sets the header's tag.
#include <ostream>
#include <string>

#include "townmap/MapFile.h"

namespace maptool {

// False with the reason (and its line) in *pError when the text is not a grid.
bool ParseGrid(const std::string& text, MapFileData* pMap, std::string* pError);
// The grid text of a map; ParseGrid reads it back to the same map.
std::string FormatGrid(const MapFileData& map);

int Build(const std::string& gridPath, const std::string& mapPath, std::ostream& err);
int Dump(const std::string& mapPath, std::ostream& out, std::ostream& err);

// The command line: build <grid.txt> <map.mmp> | dump <map.mmp>. 0 on success, 1 after saying why,
// 2 for a wrong command line.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace maptool
