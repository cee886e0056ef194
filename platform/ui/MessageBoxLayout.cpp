/*
 * Turns a message box request into pixel positions, and answers questions about the result. The
 * text is split at newlines, wrapped to the widest box allowed and measured; those sizes, the icon
 * and the button row then fix the box's size, and the buttons are centred along its bottom. Hit
 * tests read the finished layout, while the cancel answer depends on the request's type alone.
 */
#include "platform/ui/MessageBoxLayout.h"

#include <algorithm>

namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kMinWidth = 220;
constexpr int kMaxWidth = 620;

constexpr const char kLabelOk[] = "OK";
constexpr const char kLabelCancel[] = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";  // キャンセル
constexpr const char kLabelYes[] = "\x82\xcd\x82\xa2(Y)";   // はい(Y)
constexpr const char kLabelNo[] = "\x82\xa2\x82\xa2\x82\xa6(N)";  // いいえ(N)

// Empty text gives one empty line and a trailing newline adds one, so the result is never empty;
// "a\r\nb" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
        // The trail byte of a double-byte character may look like anything: take it with its lead.
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) line += text[++i];
    }
    lines.push_back(line);
    return lines;
}

// Breaks a line that is wider than maxWidth between characters (never inside a double-byte one),
// so that no text is cut off at the box's edge.
void WrapLine(const std::string& line, int maxWidth, const TextMeasure& measure, std::vector<std::string>* out) {
    if (measure(line).cx <= maxWidth) {
        out->push_back(line);
        return;
    }
    std::string piece;
    for (size_t i = 0; i < line.size();) {
        // A lead byte that ends the line counts as one byte, which keeps the step inside the
        // string.
        const size_t n = IsDBCSLeadByte(static_cast<BYTE>(line[i])) && i + 1 < line.size() ? 2 : 1;
        const std::string next = piece + line.substr(i, n);
        // The first character of a piece is taken even when it alone is too wide; otherwise empty
        // pieces would be pushed.
        if (!piece.empty() && measure(next).cx > maxWidth) {
            out->push_back(piece);
            piece = line.substr(i, n);
        } else {
            piece = next;
        }
        i += n;
    }
    out->push_back(piece);
}

}  // namespace

BoxLayout LayoutMessageBox(const MessageBoxRequest& request, const TextMeasure& measure) {
    BoxLayout l;
    const bool icon = (request.type & MB_ICONMASK) == MB_ICONERROR;
    const int contentLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    for (const auto& line : SplitLines(request.text.str()))
        WrapLine(line, kMaxWidth - contentLeft - kMargin, measure, &l.lines);
    int textWidth = 0;
    // Starting at 1 keeps rows advancing even if every measured height is 0.
    l.lineHeight = 1;
    for (const auto& line : l.lines) {
        const SIZE s = measure(line);
        textWidth = std::max<int>(textWidth, s.cx);
        l.lineHeight = std::max<int>(l.lineHeight, s.cy);
    }
    const int textHeight = l.lineHeight * static_cast<int>(l.lines.size());

    std::vector<std::pair<int, const char*>> kinds;
    switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL: kinds = {{IDOK, kLabelOk}, {IDCANCEL, kLabelCancel}}; break;
        case MB_YESNO: kinds = {{IDYES, kLabelYes}, {IDNO, kLabelNo}}; break;
        default: kinds = {{IDOK, kLabelOk}}; break;
    }
    // The last button has no gap after it: two buttons take 2 * 96 - 8 = 184 pixels.
    const int buttonsWidth = static_cast<int>(kinds.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::clamp(std::max(contentLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin), kMinWidth, kMaxWidth);
    const int bodyHeight = std::max(textHeight, icon ? kIconSize : 0);
    const int height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
    l.size = SIZE{width, height};
    if (icon) l.icon = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    // Text shorter than the icon is centred beside it: one 16-pixel row by the 32-pixel icon
    // starts at 16 + 8 = 24.
    l.textOrigin = POINT{contentLeft, kMargin + (bodyHeight - textHeight) / 2};

    int x = (width - buttonsWidth) / 2;
    const int y = height - kMargin - kButtonHeight;
    for (auto& [id, label] : kinds) {
        l.buttons.push_back(BoxButton{id, label, RECT{x, y, x + kButtonWidth, y + kButtonHeight}});
        x += kButtonWidth + kButtonGap;
    }
    return l;
}

// The cases must match the buttons chosen in LayoutMessageBox: types it gives a lone OK button
// answer IDOK here.
int CancelAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDCANCEL;
        case MB_YESNO: return 0;
        default: return IDOK;
    }
}

// The pointer refers into layout.buttons, so it lasts only while that vector is unchanged. Right
// and bottom edges, and the gaps between buttons, do not count as hits.
const BoxButton* ButtonAt(const BoxLayout& layout, POINT p) {
    for (const auto& b : layout.buttons)
        if (PtInRect(&b.rect, p)) return &b;
    return nullptr;
}
