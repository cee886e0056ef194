#pragma once
// What the smoke programs tell a driving script about the settings dialog, from the layout the
// dialog itself is drawn with (its client pixels): its size, the BGM trackbar thumb's centre at
// each of its positions, and the OK button.
#include <string>

#include "host/ConfigDlg.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"
#include "tests/platform/ui/smoke/SmokeSupport.h"

namespace tessel::smoke {

inline std::string RectText(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// "bgm-track Y X0 X1 X2 X3 X4 X5", "ok-button L T R B", "settings-size W H".
inline void SayConfigDlgGeometry() {
    const DialogTemplate t = ConfigDialogTemplate();
    const DialogLayout l = LayoutDialogInItsFont(t);
    for (size_t i = 0; i < t.controls.size(); ++i) {
        if (t.controls[i].id == IDC_BGM_VOLUME) {
            CDialogControl c{t.controls[i], "", true, true};
            c.rangeMax = 5;  // as the dialog sets it
            const TrackbarParts parts = TrackbarPartsOf(l.controls[i], c);
            std::string line = "bgm-track " + std::to_string((parts.thumb.top + parts.thumb.bottom) / 2);
            for (int pos = c.rangeMin; pos <= c.rangeMax; ++pos) line += " " + std::to_string(TrackbarX(parts, c, pos));
            Say(line);
        }
        if (t.controls[i].id == IDOK) Say("ok-button " + RectText(l.controls[i]));
    }
    Say("settings-size " + std::to_string(l.size.cx) + " " + std::to_string(l.size.cy));
}

}  // namespace tessel::smoke
