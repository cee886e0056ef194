// The text subsystem's fonts and its release with the engine.
#include <cstdio>

#include "display/view/MessageWindow.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "scene/PortraitBoard.h"
#include "text/FontFaces.h"
#include "text/view/Choices.h"
#include "text/view/Text.h"

namespace {

constexpr LONG kBoldWeight = 900;

void CreateBoldFont(CFont& font, LONG height) {
    LOGFONT lf{};
    // A negative height asks GDI for the character height without internal leading, so -20 means
    // 20 units of glyph height, not of cell height.
    lf.lfHeight = height;
    lf.lfWeight = kBoldWeight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // The face name is a fixed array in LOGFONT; snprintf cuts a longer name and keeps the
    // terminating zero.
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", kMessageFontFace);
    font.CreateFontIndirect(&lf);
}

}  // namespace

void CreateFonts(CVornithView& v) {
    TraceStep("CreateFonts");
    CreateBoldFont(v.m_text.m_fontBold20, -20);
    CreateBoldFont(v.m_text.m_fontBold14, -14);
    CreateSmallFont();
    CreateMessageFont(v);
}

void ReleaseText(CVornithView& v) {
    CTextPart& t = v.m_text;
    ClearChoices(v);
    t.m_clickMap.Free();
    t.m_fontBold20.DeleteObject();
    // The message font is a member of the display part, yet it is released here with the text
    // fonts.
    v.m_display.m_fontMessage.DeleteObject();
    t.m_fontBold14.DeleteObject();
    DeleteSmallFont();
    t.m_textPieces.clear();
    for (auto& ruby : t.m_apCurRuby) ruby.reset();
}
