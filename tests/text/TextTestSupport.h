#pragma once
// Shared helpers of the text tests: Shift-JIS from UTF-8, a text canvas that records calls and a
// reader of the backlog's strings.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Encoding.h"
#include "text/TextCanvas.h"

namespace tessel::test {

inline std::string Sjis(std::string_view utf8) { return Utf8ToCp932(utf8); }
inline std::string Utf8(std::string_view sjis) { return Cp932ToUtf8(sjis); }

// One drawing call with the font and colour in effect.
struct DrawCall {
    enum Kind { textOut, textBox } kind = textOut;
    TextFont font = TextFont::Layout;
    COLORREF cr = 0;
    int x = 0;
    int y = 0;
    std::string bytes;
};

class RecordingCanvas : public ITextCanvas {
public:
    explicit RecordingCanvas(SIZE em = SIZE{30, 30}) : m_em(em) {}
    void SelectFont(TextFont font) override { m_font = font; }
    void SetTextColor(COLORREF cr) override { m_cr = cr; }
    void TextOut(int x, int y, std::string_view bytes) override {
        calls.push_back(DrawCall{DrawCall::textOut, m_font, m_cr, x, y, std::string(bytes)});
    }
    void DrawTextBox(int x, int y, std::string_view bytes) override {
        calls.push_back(DrawCall{DrawCall::textBox, m_font, m_cr, x, y, std::string(bytes)});
    }
    SIZE MeasureText(std::string_view) override { return m_em; }

    std::vector<DrawCall> calls;

private:
    SIZE m_em;
    TextFont m_font = TextFont::Layout;
    COLORREF m_cr = 0;
};

// The archive string form read independently of the engine: a length byte below 255; else 0xFF
// and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length; then the bytes.
inline std::vector<std::string> ReadArchiveStrings(const std::vector<unsigned char>& b) {
    std::vector<std::string> out;
    size_t p = 0;
    auto u16 = [&](size_t at) { return static_cast<size_t>(b.at(at) | b.at(at + 1) << 8); };
    while (p < b.size()) {
        size_t n = b.at(p++);
        if (n == 0xFF) {
            n = u16(p);
            p += 2;
            if (n == 0xFFFF) {
                n = u16(p) | u16(p + 2) << 16;
                p += 4;
            }
        }
        if (p + n > b.size()) throw std::runtime_error("string past the end");
        out.emplace_back(reinterpret_cast<const char*>(b.data()) + p, n);
        p += n;
    }
    return out;
}

}  // namespace tessel::test
