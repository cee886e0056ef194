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
    DialogControlTemplate c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    c.style = style;
    t.controls.push_back(c);
    return t.controls.back();
}
