// Message texts: the expansion and escape scan, then every text piece typed in both layouts.
// The first byte picks the novel grid (values 0 and below included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/MessageParser.h"
#include "text/TextCanvas.h"
#include "text/TextPart.h"
#include "text/Typewriter.h"

namespace {

class NullCanvas : public ITextCanvas {
public:
    void SelectFont(TextFont) override {}
    void SetTextColor(COLORREF) override {}
    void TextOut(int, int, std::string_view bytes) override { Touch(bytes); }
    void DrawTextBox(int, int, std::string_view bytes) override { Touch(bytes); }
    SIZE MeasureText(std::string_view) override { return SIZE{30, 30}; }

private:
    void Touch(std::string_view bytes) {
        for (char c : bytes) m_sum = m_sum + static_cast<unsigned char>(c);
    }
    volatile unsigned m_sum = 0;
};

// Expressions evaluate to a value made from their bytes, negative ones included (the hash wraps
// in unsigned arithmetic: a long expression must not overflow the target itself).
int Eval(const char* e) {
    unsigned v = 0;
    for (const char* p = e; *p; ++p) v = v * 31u + static_cast<unsigned>(static_cast<signed char>(*p));
    return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const int grid = size > 0 ? static_cast<signed char>(data[0]) : 40;
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    ParsedMessage message = ParseMessage(text, "\\c'a'b'", Eval);
    for (const TextPiece& piece : message.pieces) {
        if (piece.nRubyCount < 0 || piece.nRubyCount > kMaxRubyEntries) std::abort();
        if (piece.nKind == TP_TIMED_WAIT) (void)TimedWaitMilliseconds(piece.strText);
    }
    NullCanvas canvas;
    for (BOOL novel : {FALSE, TRUE}) {
        CTextPart part;
        part.m_bNovelMode = novel;
        part.m_nNovelCols = grid;
        part.m_nNovelRows = -grid;
        part.m_nTextColumn = novel ? 0 : 23;
        ParsedMessage copy = ScanMessageText(text, Eval);
        for (TextPiece& piece : copy.pieces) {
            if (piece.nKind == TP_NEW_LINE) NewTextLine(part);
            if (piece.nKind != TP_TEXT) continue;
            const long long slots = (piece.strText.GetLength() + 1) / 2;
            StartTypingPiece(part, std::move(piece));
            long long typed = 0;
            for (;;) {
                const TypedChars step = TypeMessageChar(part, SIZE{600, 130}, canvas);
                typed += step.nChars;
                if (step.bFinished) break;
                if (typed > slots) std::abort();
            }
            if (typed != slots) std::abort();
            for (const auto& slot : part.m_apCurRuby)
                if (slot) std::abort();
        }
    }
    return 0;
}
