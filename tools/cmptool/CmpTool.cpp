/*
 * Builds a click map file from a picture and a text table giving areas their cursors, and reports
 * what such a file holds. BuildCmp reads both inputs, has ParseCursorTable fill the array and
 * writes the encoded result last, so a bad input leaves no output. DumpCmp goes the other way,
 * loading through CClickMap and counting the pixels of each area.
 */
#include "tools/cmptool/CmpTool.h"

#include <vector>

#include "platform/core/ByteOrder.h"
#include "tools/gpstool/GpsTool.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolNumbers.h"

namespace {

// Takes the first word off line and leaves the rest for the next call: " 3 7" yields "3" and
// leaves " 7". An empty result means no words remain. The view points into the caller's text, so
// nothing is copied.
std::string_view NextWord(std::string_view& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const size_t end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
}

}  // namespace

bool ParseCursorTable(std::string_view text, std::array<INT32, kClickMapAreas>& cursors, std::string* pError) {
    // Areas the table does not mention keep cursor 0.
    cursors.fill(0);
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // With no semicolon, find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find(';'));
        // NextWord splits at spaces and tabs only, so the carriage return of a CRLF line would
        // otherwise stick to the cursor number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The declarators are evaluated left to right, so the area is taken before the cursor.
        const std::string_view a = NextWord(line), c = NextWord(line);
        if (a.empty()) continue;
        int area = 0, cursor = 0;
        if (!ParseToolInt(a, 0, kClickMapAreas - 1, area) || !ParseToolInt(c, 0, kClickMapCursors - 1, cursor) ||
            !NextWord(line).empty()) {
            *pError = "line " + std::to_string(lineNo) + ": expected \"area cursor\" (area 0 to 63, cursor 0 to 15)";
            return false;
        }
        // When an area is listed twice, the later line wins.
        cursors[static_cast<size_t>(area)] = cursor;
    }
    return true;
}

bool BuildCmp(const std::string& picturePath, const std::string& tablePath, const std::string& outputPath,
              std::string* pError) {
    // Both inputs are compared with the output before any reading, so neither can be overwritten
    // by the result.
    if (!OutputIsNotAnInput(outputPath, {picturePath, tablePath}, pError)) return false;
    CDibImage picture;
    if (!ReadPicture(picturePath, 24, picture, pError)) return false;
    std::vector<BYTE> table;
    if (!ReadInputFile(tablePath, table, pError)) return false;
    std::array<INT32, kClickMapAreas> cursors{};
    if (!ParseCursorTable(std::string_view(reinterpret_cast<const char*>(table.data()), table.size()), cursors, pError)) {
        *pError = tablePath + ": " + *pError;
        return false;
    }
    const std::vector<BYTE> cmp = BuildClickMapFile(picture, cursors);
    // An empty result is how BuildClickMapFile reports failure.
    if (cmp.empty()) {
        *pError = picturePath + ": the picture cannot be encoded";
        return false;
    }
    return WriteOutputFile(outputPath, cmp, pError);
}

bool DumpCmp(const std::string& path, std::string& report, std::string* pError) {
    std::vector<BYTE> bytes;
    if (!ReadInputFile(path, bytes, pError)) return false;
    CClickMap map;
    if (!map.Load(bytes.data(), bytes.size())) {
        *pError = path + ": not a click map (shorter than its header)";
        return false;
    }
    const CDibImage& image = map.m_image;
    std::array<long long, kClickMapAreas> pixels{};
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) ++pixels[static_cast<size_t>(map.AreaAt(x, y))];
    // Read from the raw bytes so that it can be shown even when no picture was loaded. Load has
    // already turned away input shorter than the header.
    const DWORD offset = ReadLE32(bytes.data() + kCmpOffsetField);
    report = "image offset " + std::to_string(offset) + "\n";
    // The engine takes a map without a picture too, with its cursor table and no area anywhere.
    if (!map.IsLoaded())
        report += std::string("no image (") +
                  (offset >= bytes.size() ? "the offset lies at or past the end of the file" : "the picture does not decode") +
                  "): every point is area 0\n";
    else
        report += "image " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ", " +
                  std::to_string(image.GetBitCount()) + " bits\n";
    report += "area  pixels  cursor\n";
    for (int n = 0; n < kClickMapAreas; ++n) {
        const INT32 raw = map.m_regions.RawEntry(n);
        // Areas with neither pixels nor a table entry are left out; one with pixels and cursor 0
        // is still listed.
        if (pixels[static_cast<size_t>(n)] == 0 && raw == 0) continue;
        report += std::to_string(n) + "  " + std::to_string(pixels[static_cast<size_t>(n)]) + "  " + std::to_string(raw);
        // The raw entry is printed first, and a differing CursorForArea result shows that the
        // engine does not use it as stored.
        if (map.m_regions.CursorForArea(n) != raw) report += " (out of range: cursor 0)";
        report += "\n";
    }
    return true;
}
