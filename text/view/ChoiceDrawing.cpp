// The three choice styles on the choice surface: text lines under the novel text (61), centred
// picture buttons over the darkened scene (29) and the command panel (66).
#include "text/view/ChoiceDrawing.h"

#include <algorithm>
#include <cstdio>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "host/VornithView.h"
#include "script/Opcodes.h"
#include "script/view/Queries.h"
#include "text/ChoiceLayout.h"
#include "text/FontFaces.h"

namespace {

constexpr int kChoiceFontHeight = -27;
constexpr int kDarkenedLevel = 128;
const COLORREF kPanelKey = RGB(0, 255, 0);

// The choice surface's device context with a font selected and a transparent background.
class ChoiceDC {
public:
    ChoiceDC(const SurfacePtr& pSurface, HFONT font) : m_pSurface(pSurface) {
        if (!m_pSurface || m_pSurface->GetDC(&m_hdc) != DD_OK) {
            m_hdc = nullptr;
            return;
        }
        SetBkMode(m_hdc, TRANSPARENT);
        if (font) m_hOld = SelectObject(m_hdc, font);
    }
    ~ChoiceDC() {
        if (!m_hdc) return;
        if (m_hOld) SelectObject(m_hdc, m_hOld);
        m_pSurface->ReleaseDC(m_hdc);
    }
    ChoiceDC(const ChoiceDC&) = delete;
    ChoiceDC& operator=(const ChoiceDC&) = delete;

    SIZE Measure(const CString& text) const {
        SIZE size{0, 0};
        if (m_hdc) GetTextExtentPoint32(m_hdc, text.c_str(), text.GetLength(), &size);
        return size;
    }
    void Out(int x, int y, const CString& text, COLORREF cr) const {
        if (!m_hdc) return;
        SetTextColor(m_hdc, cr);
        TextOut(m_hdc, x, y, text.c_str(), text.GetLength());
    }
    void Centred(RECT rc, const CString& text, COLORREF cr) const {
        if (!m_hdc) return;
        SetTextColor(m_hdc, cr);
        DrawText(m_hdc, text.c_str(), text.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

private:
    SurfacePtr m_pSurface;
    HDC m_hdc = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// One list as drawn: its items, which of them is hovered, the hover at the last drawing and the
// level its hit rectangles get.
struct ListDrawing {
    std::vector<VisibleChoice> items;
    int nHover = 0;
    int nPrevHover = 0;
    int nLevel = 0;
    bool bAll = false;  // every item, not only the previous and the current hover

    bool Due(const VisibleChoice& item) const { return bAll || item.nItem == nHover || item.nItem == nPrevHover; }
};

ListDrawing TopLevel(CVornithView& v, bool bAll) {
    CTextPart& t = v.m_text;
    return ListDrawing{VisibleChoices(t.m_choices, [&v](const char* e) { return EvalValue(v, e); }), t.m_nChoiceHover,
                       t.m_nPrevChoiceHover, 0, bAll || t.m_nPrevChoiceHover == 0 || t.m_bChoiceFullRedraw};
}

// The sub-list of item V, when V names an item that has one (V may be anything after a load).
const ChoiceList* OpenSubList(CVornithView& v) {
    const ChoiceEntry* entry = v.m_text.m_choices.Item(GetVar(v, "V"));
    return entry && entry->pSub ? entry->pSub.get() : nullptr;
}

ListDrawing SubLevel(CVornithView& v, const ChoiceList& sub, bool bAll) {
    CTextPart& t = v.m_text;
    return ListDrawing{VisibleChoices(sub, [&v](const char* e) { return EvalValue(v, e); }), t.m_nSubChoiceHover,
                       t.m_nPrevSubChoiceHover, 1, bAll || t.m_nPrevSubChoiceHover == 0 || t.m_bChoiceFullRedraw};
}

bool FullDrawing(const CTextPart& t) {
    return (t.m_nPrevChoiceHover == 0 && t.m_nPrevSubChoiceHover == 0) || t.m_bChoiceFullRedraw;
}

HFONT MakeChoiceFont(CFont& font) {
    LOGFONT lf{};
    lf.lfHeight = kChoiceFontHeight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", kChoiceFontFace);
    font.CreateFontIndirect(&lf);
    return font.GetSafeHandle();
}

void DrawTextList(CVornithView& v, const ChoiceDC& dc, const ListDrawing& list) {
    CTextPart& t = v.m_text;
    for (size_t j = 0; j < list.items.size(); ++j) {
        const VisibleChoice& item = list.items[j];
        const RECT rc = TextChoiceRect(static_cast<int>(j), t.m_nTextLine, t.m_nNovelRows, dc.Measure(item.strLabel));
        if (list.Due(item)) {
            RECT shadow = rc;
            OffsetRect(&shadow, 1, 1);
            dc.Centred(shadow, item.strLabel, kChoiceShadowColor);
            dc.Centred(rc, item.strLabel, item.nItem == list.nHover ? kChoiceLabelColor : kChoiceTextColor);
        }
        t.m_choiceRects.push_back(ChoiceHitRect{rc, list.nLevel, item.nItem});
    }
}

// Style 61. An open sub-list replaces the list on a surface cleared for it, so it is drawn whole.
// (The surface is filled before its device context is taken: a surface lent to one is not filled.)
void DrawTextChoices(CVornithView& v) {
    CTextPart& t = v.m_text;
    const SurfacePtr& surface = v.m_display.m_pChoiceSurface;
    const ChoiceList* sub = OpenSubList(v);
    if ((t.m_nPrevChoiceHover == 0 && t.m_nPrevSubChoiceHover == 0) || sub) FillSurface(surface, 0);
    CFont font;
    const ChoiceDC dc(surface, MakeChoiceFont(font));
    t.m_choiceRects.clear();
    if (sub)
        DrawTextList(v, dc, SubLevel(v, *sub, true));
    else
        DrawTextList(v, dc, TopLevel(v, false));
}

// The buttons of one style-29 list: each over the darkened scene, its label centred on it.
void DrawButtonList(CVornithView& v, const SurfacePtr& darkened, const ListDrawing& list, BOOL bSubList, HFONT font) {
    CTextPart& t = v.m_text;
    const SurfacePtr& surface = v.m_display.m_pChoiceSurface;
    const SurfacePtr& sgsen = v.m_display.m_pImgSgsen;
    const SIZE button{t.m_nChoiceButtonW, t.m_nChoiceButtonH};
    const int n = static_cast<int>(list.items.size());
    std::vector<RECT> rects;
    for (int j = 0; j < n; ++j) {
        const VisibleChoice& item = list.items[static_cast<size_t>(j)];
        const RECT rc = ButtonChoiceRect(j, n, button, bSubList);
        rects.push_back(rc);
        t.m_choiceRects.push_back(ChoiceHitRect{rc, list.nLevel, item.nItem});
        if (!list.Due(item) || !surface) continue;
        if (darkened) surface->Blt(&rc, darkened, &rc, DDBLT_WAIT, nullptr);
        if (!sgsen) continue;
        const int top = item.nItem == list.nHover ? button.cy / 2 : 0;
        const RECT half{0, top, button.cx, top + button.cy / 2};
        sgsen->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
        surface->Blt(&rc, sgsen, &half, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    }
    const ChoiceDC dc(surface, font);
    for (int j = 0; j < n; ++j) {
        const VisibleChoice& item = list.items[static_cast<size_t>(j)];
        if (!list.Due(item)) continue;
        const POINT at = ButtonChoiceShadowPos(rects[static_cast<size_t>(j)], button, dc.Measure(item.strLabel));
        dc.Out(at.x, at.y, item.strLabel, kChoiceShadowColor);
        dc.Out(at.x - 1, at.y - 1, item.strLabel, kChoiceLabelColor);
    }
}

// Style 29. An open sub-list is laid over the top-level buttons, which stay visible but are no
// longer hit; they are drawn again only with the whole menu, so they never cover a sub-list button.
void DrawButtonChoices(CVornithView& v) {
    CTextPart& t = v.m_text;
    const SurfacePtr& surface = v.m_display.m_pChoiceSurface;
    const bool full = FullDrawing(t);
    if (t.m_nPrevChoiceHover == 0 && t.m_nPrevSubChoiceHover == 0) FillSurface(surface, 0);
    SurfacePtr black, darkened;
    const CScene* scene = v.m_scene.m_pDrawScene;
    if (scene && scene->m_pPresentSurface && CreateOffscreenSurface(&black, 0, 0) == DD_OK &&
        CreateOffscreenSurface(&darkened, 0, 0) == DD_OK) {
        FillSurface(black, 0);
        CrossFade(darkened, black, scene->m_pPresentSurface, kDarkenedLevel);
    } else {
        darkened.reset();
    }
    CFont font;
    const HFONT hFont = MakeChoiceFont(font);
    t.m_choiceRects.clear();
    const ChoiceList* sub = OpenSubList(v);
    ListDrawing top = TopLevel(v, false);
    if (!sub || full) DrawButtonList(v, darkened, top, FALSE, hFont);
    if (!sub) return;
    t.m_choiceRects.clear();
    DrawButtonList(v, darkened, SubLevel(v, *sub, full), TRUE, hFont);
}

// The "ssen" button for the widest label of a list (measured with a space after it).
ChoiceButtonRects PanelButton(const ChoiceDC& dc, const ListDrawing& list, SIZE ssen) {
    int widest = 0;
    for (const VisibleChoice& item : list.items) widest = std::max<int>(widest, dc.Measure(item.strLabel + " ").cx);
    return GetChoiceButtonRects(ssen, widest);
}

void DrawPanelList(CVornithView& v, const ListDrawing& list, const ChoiceButtonRects& button, int nLeft, int nFirstRow,
                   SIZE ssen) {
    CTextPart& t = v.m_text;
    const SurfacePtr& surface = v.m_display.m_pChoiceSurface;
    const int rh = CommandRowHeight(ssen);
    std::vector<CommandChoicePlace> places;
    for (size_t j = 0; j < list.items.size(); ++j) {
        const VisibleChoice& item = list.items[j];
        const CommandChoicePlace place = CommandChoiceAt(nLeft, button.nWidth, nFirstRow + static_cast<int>(j), rh);
        places.push_back(place);
        t.m_choiceRects.push_back(ChoiceHitRect{place.rcHit, list.nLevel, item.nItem});
        if (!list.Due(item) || !surface || !v.m_display.m_pImgSsen) continue;
        const RECT& src = item.nItem == list.nHover ? button.rcHover : button.rcNormal;
        surface->Blt(&place.rcSurface, v.m_display.m_pImgSsen, &src, DDBLT_WAIT, nullptr);
    }
    const ChoiceDC dc(surface, t.m_fontBold14.GetSafeHandle());
    for (size_t j = 0; j < list.items.size(); ++j) {
        const VisibleChoice& item = list.items[j];
        if (!list.Due(item)) continue;
        dc.Out(places[j].ptLabel.x, places[j].ptLabel.y, item.strLabel, RGB(0, 0, 0));
        // The panel looks its verbs up; nothing uses the number.
        (void)GetVerbIndex(item.strLabel);
    }
}

// Style 66: the top-level buttons in a column from the surface's corner, an open sub-list in a
// second column beside them from the opened item's row.
ChoiceDrawResult DrawCommandChoices(CVornithView& v) {
    CTextPart& t = v.m_text;
    const SurfacePtr& surface = v.m_display.m_pChoiceSurface;
    const SurfacePtr& ssenImage = v.m_display.m_pImgSsen;
    const SIZE ssen = ssenImage ? SIZE{ssenImage->Width(), ssenImage->Height()} : SIZE{0, 0};
    if (FullDrawing(t)) FillSurface(surface, kPanelKey);
    const ListDrawing top = TopLevel(v, false);
    const ChoiceList* sub = OpenSubList(v);
    const ListDrawing subList = sub ? SubLevel(v, *sub, false) : ListDrawing{};
    ChoiceButtonRects topButton, subButton;
    {
        const ChoiceDC dc(surface, t.m_fontBold14.GetSafeHandle());
        topButton = PanelButton(dc, top, ssen);
        if (sub) subButton = PanelButton(dc, subList, ssen);
    }
    t.m_choiceRects.clear();
    DrawPanelList(v, top, topButton, 0, 0, ssen);
    if (!sub) return ChoiceDrawResult::drawn;
    t.m_choiceRects.clear();
    DrawPanelList(v, subList, subButton, topButton.nWidth, GetVar(v, "V") - 1, ssen);
    return subList.items.empty() ? ChoiceDrawResult::emptySubList : ChoiceDrawResult::drawn;
}

}  // namespace

ChoiceDrawResult DrawChoicesInStyle(CVornithView& v) {
    if (!v.m_display.m_pChoiceSurface) return ChoiceDrawResult::drawn;
    switch (v.m_text.m_nChoiceStyle) {
        case OP_NOVEL_SELECT: DrawTextChoices(v); return ChoiceDrawResult::drawn;
        case OP_SELECT: DrawButtonChoices(v); return ChoiceDrawResult::drawn;
        case OP_CMD_SELECT: return DrawCommandChoices(v);
        default: return ChoiceDrawResult::drawn;
    }
}
