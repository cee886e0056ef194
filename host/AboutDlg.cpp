#include "host/AboutDlg.h"

#include <cstdlib>

#include "host/HostMessages.h"

namespace {

constexpr int kIconSize = 32;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kIconEdge = 0x1F2A44;
constexpr std::uint32_t kIconLight = 0x5B8DD9;
constexpr std::uint32_t kIconDark = 0x2E5AA8;
constexpr std::uint32_t kIconGold = 0xE8B54A;

// "ＭＳ Ｐゴシック"
constexpr const char kDialogFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// A rounded tile of blue triangles (a tessellation) with a gold diamond in the middle.
DialogIcon DrawProgramIcon() {
    DialogIcon icon{kIconSize, kIconSize, std::vector<std::uint32_t>(kIconSize * kIconSize, 0)};
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Corners cut at a radius of 4 pixels are transparent.
            const int cx = x < 4 ? 4 - x : (x > 27 ? x - 27 : 0);
            const int cy = y < 4 ? 4 - y : (y > 27 ? y - 27 : 0);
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
    DialogTemplate t;
    t.caption = kAboutCaption;
    t.fontFace = kDialogFace;
    t.pointSize = 9;
    t.cx = 235;
    t.cy = 55;
    auto control = [&t](DialogControlKind kind, int id, const char* text, int x, int y, int cx, int cy) {
        DialogControlTemplate c;
        c.kind = kind;
        c.id = id;
        c.text = text;
        c.x = x, c.y = y, c.cx = cx, c.cy = cy;
        t.controls.push_back(c);
        return &t.controls.back();
    };
    control(DialogControlKind::Icon, IDC_STATIC, "", 11, 17, 20, 20)->icon = ProgramIcon();
    control(DialogControlKind::Static, IDC_STATIC, kAboutVersion, 40, 10, 119, 8);
    control(DialogControlKind::Static, IDC_STATIC, kAboutSecondLine, 40, 25, 119, 8);
    control(DialogControlKind::DefPushButton, IDOK, "OK", 178, 7, 50, 14);
    return t;
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(AboutDialogTemplate(), parent) {}
