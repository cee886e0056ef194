/*
 * Turns a dialog template in font-relative units into pixel rectangles. The font is created and
 * measured first, its base units follow from that, and each control is then scaled on its own.
 * Rectangles keep the template's order, because hit testing pairs them with the controls by index.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/ui/MessageBoxPainter.h"

namespace {

constexpr int kScreenDpi = 96;
constexpr char kLatinLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// a * b / c rounded to the nearest (halves away from zero); 0 for c 0.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    const bool negative = (p < 0) != (d < 0);
    p = p < 0 ? -p : p;
    d = d < 0 ? -d : d;
    const long long q = (p + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

}  // namespace

// Negative, since a LOGFONT height below zero means character height rather than cell height: 10
// points give 960 / 72 = 13.33, so -13.
int DialogFontHeight(int pointSize) { return -MulDivRound(pointSize, kScreenDpi, 72); }

DialogBaseUnits BaseUnitsOf(const TextMeasure& measure) {
    // Dividing by 26 first keeps the half pixel: 338 wide gives 13, then 14 / 2 = 7 for an average
    // of 6.5.
    const SIZE s = measure(kLatinLetters);
    // The average letter width, rounded to the nearest pixel.
    return DialogBaseUnits{static_cast<int>((s.cx / 26 + 1) / 2), static_cast<int>(s.cy)};
}

RECT DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
    const int left = MulDivRound(x, base.cx, 4);
    const int top = MulDivRound(y, base.cy, 8);
    // The width is rounded apart from the position, so equal controls stay equally wide: with
    // base.cx 7, x 3 and cx 3 give left 5 and right 10, where converting x + cx would give 11.
    return RECT{left, top, left + MulDivRound(cx, base.cx, 4), top + MulDivRound(cy, base.cy, 8)};
}

DialogLayout LayoutDialog(const DialogTemplate& tmpl, const DialogBaseUnits& base) {
    DialogLayout l;
    const RECT client = DialogUnitsToPixels(base, 0, 0, tmpl.cx, tmpl.cy);
    l.size = SIZE{client.right, client.bottom};
    l.lineHeight = base.cy > 0 ? base.cy : 1;
    for (const auto& c : tmpl.controls) {
        RECT r = DialogUnitsToPixels(base, c.x, c.y, c.cx, c.cy);
        if (c.kind == DialogControlKind::Icon && c.icon) {
            // An icon control takes the size of its picture.
            r.right = r.left + c.icon->width;
            r.bottom = r.top + c.icon->height;
        }
        l.controls.push_back(r);
    }
    return l;
}

DialogLayout LayoutDialogInItsFont(const DialogTemplate& tmpl) {
    auto font = CreateBoxFont(tmpl.fontFace, DialogFontHeight(tmpl.pointSize));
    return LayoutDialog(tmpl, BaseUnitsOf([&](const std::string& s) { return font->Measure(s); }));
}

int ButtonIndexAt(const DialogLayout& layout, const std::vector<CDialogControl>& controls, POINT p) {
    for (size_t i = 0; i < controls.size() && i < layout.controls.size(); ++i) {
        if (IsPressableButton(controls[i]) && PtInRect(&layout.controls[i], p)) return static_cast<int>(i);
    }
    return -1;
}
