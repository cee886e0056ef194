/*
 * Builds the about dialog in code, with its icon drawn pixel by pixel. The icon goes into a dialog
 * template beside two text lines and an OK button, and the constructor hands that template to
 * CDialog. The icon is drawn on first use and then shared read-only by later callers. The 27 and
 * 15.5 in the drawing follow from the 32-pixel size and must change with it.
 */
#include "host/AboutDlg.h"

#include <cstdlib>

#include "host/DialogTemplates.h"
#include "host/HostMessages.h"

namespace {

constexpr int kIconSize = 32;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kIconEdge = 0x1F2A44;
constexpr std::uint32_t kIconLight = 0x5B8DD9;
constexpr std::uint32_t kIconDark = 0x2E5AA8;
constexpr std::uint32_t kIconGold = 0xE8B54A;

// A rounded tile of blue triangles (a tessellation) with a gold diamond in the middle.
DialogIcon DrawProgramIcon() {
    DialogIcon icon{kIconSize, kIconSize, std::vector<std::uint32_t>(kIconSize * kIconSize, 0)};
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Corners cut at a radius of 4 pixels are transparent.
            const int cx = x < 4 ? 4 - x : (x > 27 ? x - 27 : 0);
            const int cy = y < 4 ? 4 - y : (y > 27 ? y - 27 : 0);
            // Pixel (1,1) gives 9 + 9 = 18 and stays 0, fully transparent; (2,1) gives 4 + 9 = 13
            // and becomes edge.
            if (cx * cx + cy * cy > 16) continue;
            std::uint32_t colour;
            if (x == 0 || y == 0 || x == kIconSize - 1 || y == kIconSize - 1 || cx * cx + cy * cy > 9) {
                colour = kIconEdge;
            } else if (std::abs(x - 15.5) + std::abs(y - 15.5) <= 7) {
                colour = kIconGold;
            } else {
                // Each 8x8 cell is split along its diagonal into a light and a dark triangle.
                const int u = x % 8, v = y % 8;
                const bool flip = ((x / 8) + (y / 8)) % 2 != 0;
                // Flipped cells use the other diagonal, so neighbouring cells mirror each other.
                colour = (flip ? u + v < 8 : u > v) ? kIconLight : kIconDark;
            }
            icon.pixels[static_cast<size_t>(y) * kIconSize + x] = kOpaque | colour;
        }
    return icon;
}

}  // namespace

std::shared_ptr<const DialogIcon> ProgramIcon() {
    static const std::shared_ptr<const DialogIcon> icon = std::make_shared<const DialogIcon>(DrawProgramIcon());
    return icon;
}

DialogTemplate AboutDialogTemplate() {
    DialogTemplate t = DialogResource(kAboutCaption, 235, 55);
    AddControl(t, DialogControlKind::Icon, IDC_STATIC, "", 11, 17, 20, 20).icon = ProgramIcon();
    AddControl(t, DialogControlKind::Static, IDC_STATIC, kAboutVersion, 40, 10, 119, 8);
    AddControl(t, DialogControlKind::Static, IDC_STATIC, kAboutSecondLine, 40, 25, 119, 8);
    AddControl(t, DialogControlKind::DefPushButton, IDOK, "OK", 178, 7, 50, 14);
    return t;
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(AboutDialogTemplate(), parent) {}
