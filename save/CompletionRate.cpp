/*
 * Matches the lines of a picture list against the set of names seen, reduces the two counts to a
 * percentage and formats it as text for the page.
 */
#include "save/CompletionRate.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

PictureCount CountSeenPictures(const BYTE* pnl, size_t size, const std::vector<CString>& seen) {
    PictureCount count;
    if (seen.empty()) return count;
    std::unordered_set<std::string> names;
    for (const CString& n : seen) names.insert(MakeLowerDBCS(n.str()));
    const std::string_view text(reinterpret_cast<const char*>(pnl), size);
    size_t at = 0;
    while (at < text.size()) {
        const size_t lf = text.find('\n', at);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(at, end - at);
        // A last line without a line feed keeps its carriage return as part of the name.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++count.nLines;
        if (names.count(MakeLowerDBCS(line))) ++count.nFound;
        at = end + 1;
    }
    return count;
}

int CompletionRate(const PictureCount& c) {
    if (c.nLines <= 0 || c.nFound <= 0) return 0;
    if (c.nFound >= c.nLines) return 100;
    // The division truncates, so 1 of 300 gives 0 and is raised to 1: a single find already shows.
    return static_cast<int>(std::clamp<long long>(c.nFound * 100 / c.nLines, 1, 99));
}

CString FormatCompletionRate(int nRate) { return CString::Formatted("%3d", nRate) + "\x81\x93"; }
