/*
 * Turns a text grid of map cells into a packed map file and back. Building goes from the text
 * through ParseGrid and ParseCell to a MapFileData, which BuildMapFile packs; dumping goes from
 * ParseMapFile through FormatGrid and FormatCell to text. A cell is one byte, its kind in the low
 * four bits and its direction in the high four. ParseCell and FormatCell share the two symbol
 * strings and must stay each other's inverse for a dump to build the same map again.
 */
#include "tools/maptool/MapTool.h"

#include <iterator>
#include <sstream>
#include <vector>

#include "platform/core/ByteOrder.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolText.h"

namespace maptool {

namespace {

// A symbol's place is the kind number stored in the cell: "." 0, "#" 1, "E" 2, "H" 3. Reordering
// them would change what existing grids and maps mean.
constexpr const char kKindSymbols[] = ".#EH";
// A letter's place plus one is the direction: "n" 1 to "w" 4. Direction 0 is written as nothing at
// all.
constexpr const char kDirectionLetters[] = "nesw";

// The limit of two digits comes before stoi, so no long number can make it throw. "07" reads as 7;
// "16" is refused, though *pValue has then already been set.
bool ReadNumber(const std::string& s, int* pValue) {
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *pValue = std::stoi(s);
    return *pValue <= 15;
}

// Splits the token into kind and direction, then packs them. "Ee" is kind 2, direction 2, so 0x22;
// "12s" is 0x3C; "5:12" is 0xC5. Nothing after the colon means direction 0, and a letter may
// follow it too, as in "E:n".
bool ParseCell(const std::string& token, BYTE* pCell) {
    std::string kind = token, direction;
    const size_t colon = token.find(':');
    if (colon != std::string::npos) {
        kind = token.substr(0, colon);
        direction = token.substr(colon + 1);
    } else if (token.size() > 1 && std::string(kDirectionLetters).find(token.back()) != std::string::npos) {
        // Reached by tokens of two or more characters; a lone "n" stays whole and is refused as a
        // kind.
        kind = token.substr(0, token.size() - 1);
        direction = std::string(1, token.back());
    }
    int k = 0, d = 0;
    const size_t symbol = kind.size() == 1 ? std::string(kKindSymbols).find(kind[0]) : std::string::npos;
    if (symbol != std::string::npos) k = static_cast<int>(symbol);
    else if (!ReadNumber(kind, &k)) return false;
    if (direction.size() == 1 && std::string(kDirectionLetters).find(direction[0]) != std::string::npos)
        d = static_cast<int>(std::string(kDirectionLetters).find(direction[0])) + 1;
    else if (!direction.empty() && !ReadNumber(direction, &d)) return false;
    *pCell = static_cast<BYTE>(d << 4 | k);
    return true;
}

// Kinds from 4 up have no symbol and directions from 5 up no letter, so both are written as
// numbers. The colon keeps the two apart: 0xC5 becomes "5:12", not "512".
std::string FormatCell(BYTE cell) {
    const int k = cell & 0x0F, d = cell >> 4;
    std::string s = k < 4 ? std::string(1, kKindSymbols[k]) : std::to_string(k);
    if (d >= 1 && d <= 4) s += kDirectionLetters[d - 1];
    else if (d != 0) s += ":" + std::to_string(d);
    return s;
}

}  // namespace

bool ParseGrid(const std::string& text, MapFileData* pMap, std::string* pError) {
    // Filled locally and moved to *pMap at the very end, so a text that fails leaves the caller's
    // map as it was.
    MapFileData map;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (pError) *pError = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> tokens{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        // A ";" counts at the start of a line's first word; further along the line it is read as a
        // cell and refused.
        if (tokens.empty() || tokens[0][0] == ';') continue;
        if (tokens[0] == "tag") {
            // Ten digits at most are allowed before stoull runs, so it cannot throw; the value is
            // still compared, as 9999999999 has ten digits too. A tag line may stand between rows,
            // and the last one wins.
            if (tokens.size() != 2 || tokens[1].find_first_not_of("0123456789") != std::string::npos ||
                tokens[1].size() > 10 || std::stoull(tokens[1]) > 0xFFFFFFFFull)
                return fail("the tag is a number from 0 to 4294967295");
            map.dwTag = static_cast<DWORD>(std::stoull(tokens[1]));
            continue;
        }
        // The first row sets the width and later ones must match it. Cells are appended row after
        // row, so this keeps cell x, y at index y * width + x, where FormatGrid looks for it.
        if (map.nHeight > 0 && static_cast<int>(tokens.size()) != map.nWidth)
            return fail("every row needs " + std::to_string(map.nWidth) + " cells");
        for (const auto& token : tokens) {
            BYTE cell = 0;
            if (!ParseCell(token, &cell)) return fail("not a cell: " + token);
            map.cells.push_back(cell);
        }
        map.nWidth = static_cast<int>(tokens.size());
        ++map.nHeight;
    }
    if (map.nHeight == 0) {
        if (pError) *pError = "no rows of cells";
        return false;
    }
    *pMap = std::move(map);
    return true;
}

std::string FormatGrid(const MapFileData& map) {
    std::string text = "tag " + std::to_string(map.dwTag) + "\n";
    for (int y = 0; y < map.nHeight; ++y) {
        for (int x = 0; x < map.nWidth; ++x) {
            if (x) text += ' ';
            // y is widened first, so the product is not worked out in int.
            text += FormatCell(map.cells[static_cast<size_t>(y) * map.nWidth + x]);
        }
        text += '\n';
    }
    return text;
}

int Build(const std::string& gridPath, const std::string& mapPath, std::ostream& err) {
    std::vector<BYTE> bytes;
    std::string why;
    // The paths are compared before anything is read, and whichever step fails leaves its reason
    // in why.
    if (!OutputIsNotAnInput(mapPath, {gridPath}, &why) || !ReadInputFile(gridPath, bytes, &why)) {
        err << ToolLine("tessel-maptool", why);
        return 1;
    }
    MapFileData map;
    if (!ParseGrid(std::string(bytes.begin(), bytes.end()), &map, &why)) {
        err << ToolLine("tessel-maptool", gridPath + ": " + why);
        return 1;
    }
    // Reached after the whole grid has parsed, so a bad grid writes no map file.
    if (!WriteOutputFile(mapPath, BuildMapFile(map), &why)) {
        err << ToolLine("tessel-maptool", why);
        return 1;
    }
    return 0;
}

int Dump(const std::string& mapPath, std::ostream& out, std::ostream& err) {
    std::vector<BYTE> bytes;
    std::string why;
    if (!ReadInputFile(mapPath, bytes, &why)) {
        err << ToolLine("tessel-maptool", why);
        return 1;
    }
    MapFileData map;
    const MapFileResult result = ParseMapFile(bytes.data(), bytes.size(), &map);
    if (result != MMP_OK) {
        err << ToolLine("tessel-maptool", mapPath + ": " + MapFileResultText(result));
        return 1;
    }
    // The header field at byte 24 is read once ParseMapFile has accepted the file. The line starts
    // with ";", so ParseGrid skips it and a dump can be built again as it stands.
    out << "; " << map.nWidth << " x " << map.nHeight << " cells, " << ReadLE32(bytes.data() + 24) << " bytes packed\n"
        << FormatGrid(map);
    return 0;
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Without arguments the command is empty, matches neither name and ends in the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) return Build(argv[2], argv[3], err);
    if (command == "dump" && argc == 3) return Dump(argv[2], out, err);
    err << "usage: tessel-maptool build <grid.txt> <map.mmp>\n"
           "       tessel-maptool dump <map.mmp>\n";
    return 2;
}

}  // namespace maptool
