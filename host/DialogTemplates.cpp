/*
 * Builds dialog templates step by step: one call makes an empty template in the common face and
 * size, and further calls append controls in order, each returning the stored control for
 * adjustment.
 */
#include "host/DialogTemplates.h"

#include "host/HostMessages.h"

DialogTemplate DialogResource(const char* caption, int cx, int cy, DWORD style) {
    DialogTemplate t;
    t.caption = caption;
    t.fontFace = kDialogFace;
    t.pointSize = 9;
    t.cx = cx;
    t.cy = cy;
    t.style = style;
    return t;
}

DialogControlTemplate& AddControl(DialogTemplate& t, DialogControlKind kind, int id, const char* text, int x, int y,
                                  int cx, int cy, DWORD style) {
    t.controls.push_back(MakeDialogControl(kind, id, text, x, y, cx, cy, style));
    return t.controls.back();
}
