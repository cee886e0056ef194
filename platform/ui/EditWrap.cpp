/*
 * Splits edit text into lines given as byte offsets, so the text itself is never copied into them.
 * WrapEditText cuts at line breaks and hands each paragraph, even an empty one, to WrapParagraph,
 * which measures character by character and remembers the last allowed break. EditLineOf then
 * searches the resulting starts, which are in ascending order.
 */
#include "platform/ui/EditWrap.h"

#include <algorithm>

#include "platform/core/CString.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A lead byte just before a line break counts as one byte, so the break is not swallowed as its
// second half.
size_t CharBytes(const std::string& s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() && s[i + 1] != '\r' && s[i + 1] != '\n' ? 2 : 1;
}

// Wraps one paragraph (text[begin, end) without line breaks). A line may end after a blank and
// before or after a double-byte character; blanks may hang past the edge.
void WrapParagraph(const std::string& text, size_t begin, size_t end, int width, const CharWidth& charWidth,
                   std::vector<EditLine>* out) {
    size_t lineStart = begin;
    int lineWidth = 0;
    size_t breakAt = std::string::npos;  // the last place the line may end
    for (size_t i = begin; i < end;) {
        const size_t n = CharBytes(text, i);
        const int w = charWidth(text.substr(i, n));
        if (n == 2 && i > lineStart) breakAt = i;
        // With width 5 and one pixel per character, "ab cdef" overflows at "e"; the break
        // remembered after the blank gives the line (0, 3), and "cd" is measured again as the
        // start of the next.
        if (lineWidth + w > width && i > lineStart && !IsBlank(text[i])) {
            const size_t cut = breakAt != std::string::npos && breakAt > lineStart ? breakAt : i;
            out->push_back(EditLine{lineStart, cut - lineStart});
            lineStart = cut;
            breakAt = std::string::npos;
            lineWidth = 0;
            for (size_t j = lineStart; j < i;) {
                const size_t m = CharBytes(text, j);
                lineWidth += charWidth(text.substr(j, m));
                j += m;
            }
            // A character that starts a line is accepted whatever its width, so this cannot loop
            // forever.
            continue;  // the character is placed again, on the new line
        }
        lineWidth += w;
        i += n;
        if (n == 2 || IsBlank(text[i - 1])) breakAt = i;
    }
    out->push_back(EditLine{lineStart, end - lineStart});
}

}  // namespace

std::vector<EditLine> WrapEditText(const std::string& text, int width, const CharWidth& charWidth) {
    std::vector<EditLine> lines;
    width = std::max(width, 1);
    size_t begin = 0;
    // Running up to and including the text's size gives a final break its empty line: "a\n" yields
    // (0, 1) and (2, 0).
    for (size_t i = 0; i <= text.size();) {
        if (i < text.size() && text[i] != '\n' && !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += CharBytes(text, i);
            continue;
        }
        WrapParagraph(text, begin, i, width, charWidth, &lines);
        if (i == text.size()) break;
        i += text[i] == '\r' ? 2 : 1;
        begin = i;
    }
    return lines;
}

int EditLineOf(const std::vector<EditLine>& lines, size_t pos) {
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].start <= pos) return static_cast<int>(i);
    return 0;
}
