#include "platform/ui/DialogPainter.h"

#include <string>

#include "platform/ui/DialogCanvas.h"

namespace {

// Left-aligned lines broken at newlines, clipped to the control.
void PaintStatic(DialogCanvas& c, const RECT& r, const CString& text, IBoxFont& font) {
    DialogCanvas area(r.right - r.left, r.bottom - r.top);
    int y = 0;
    std::string line;
    const std::string& s = text.str();
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '\n') {
            if (s[i] != '\r') line += s[i];
            // A double-byte character stays whole.
            if (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) line += s[++i];
            continue;
        }
        font.Draw(area.px.data(), area.w, area.h, 0, y, line);
        y += font.Measure(line.empty() ? " " : line).cy;
        line.clear();
    }
    c.Paste(area, r.left, r.top);
}

void PaintIcon(DialogCanvas& c, const RECT& r, const DialogIcon& icon) {
    if (icon.pixels.size() < static_cast<size_t>(icon.width) * icon.height) return;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t p = icon.pixels[static_cast<size_t>(y) * icon.width + x];
            if (p >> 24) c.Dot(r.left + x, r.top + y, p & 0xFFFFFF);
        }
}

}  // namespace

std::vector<std::uint32_t> PaintDialog(const DialogLayout& layout, const std::vector<CDialogControl>& controls,
                                       const DialogPaintState& state, IBoxFont& font) {
    DialogCanvas c(layout.size.cx, layout.size.cy);
    for (size_t i = 0; i < controls.size() && i < layout.controls.size(); ++i) {
        const CDialogControl& ctl = controls[i];
        if (!ctl.visible) continue;
        const RECT& r = layout.controls[i];
        const int index = static_cast<int>(i);
        switch (ctl.tmpl.kind) {
            case DialogControlKind::Static: PaintStatic(c, r, ctl.text, font); break;
            case DialogControlKind::Icon:
                if (ctl.tmpl.icon) PaintIcon(c, r, *ctl.tmpl.icon);
                break;
            case DialogControlKind::PushButton:
            case DialogControlKind::DefPushButton:
                PaintPushButton(c, r, ctl.text, index == state.focused, index == state.pressed, font);
                break;
        }
    }
    return c.px;
}
