/*
 * Answers whether one Shift-JIS character is in either of two fixed sets, each a run of two-byte
 * codes.
 */
#include "text/LineEndRules.h"

namespace {

// Shift-JIS, two bytes a character.
constexpr std::string_view kNoLineStart =
    "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x48\x81\x49\x81\x6a\x81\x6c\x81\x6e\x81\x70\x81\x72\x81\x74"
    "\x81\x76\x81\x78\x81\x7a";
constexpr std::string_view kNoLineEnd = "\x81\x69\x81\x6b\x81\x6d\x81\x6f\x81\x71\x81\x73\x81\x75\x81\x77\x81\x79";

bool InSet(std::string_view set, std::string_view ch) {
    if (ch.size() != 2) return false;
    // Steps by whole characters, so a trail byte and the lead byte after it never match as a pair.
    for (size_t i = 0; i + 1 < set.size(); i += 2)
        if (set.substr(i, 2) == ch) return true;
    return false;
}

}  // namespace

int IsNoLineStartChar(std::string_view ch) { return InSet(kNoLineStart, ch) ? 1 : 0; }

int IsNoLineEndChar(std::string_view ch) { return InSet(kNoLineEnd, ch) ? 1 : 0; }
