#pragma once
// Internal: the process-wide table of live GDI objects and device contexts. A handle is valid
// exactly while its object is in the table.
#include <memory>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/PixelTarget.h"

class CDDSurface;

struct GdiDC {
    CDDSurface* surface = nullptr;  // a surface DC draws into the surface's pixels
    PixelTarget target;             // a memory DC draws into its selected bitmap
    HBITMAP bitmap = nullptr;
    HBITMAP defaultBitmap = nullptr;  // the 1x1 bitmap a memory DC starts with
    HFONT font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

namespace gdi {

GdiObject* Add(std::unique_ptr<GdiObject> obj);
// The object behind a handle when it is live and of the kind asked for, else null.
GdiObject* Find(HGDIOBJ h);
GdiBitmap* FindBitmap(HGDIOBJ h);
GdiFont* FindFont(HGDIOBJ h);
GdiRegion* FindRegion(HGDIOBJ h);
void Remove(HGDIOBJ h);

HDC AddDC(std::unique_ptr<GdiDC> dc);
GdiDC* FindDC(HDC h);
// Deselects the DC's objects and removes it.
void RemoveDC(HDC h);

// The pixels a DC draws into (for a surface DC, the surface's whole area).
PixelTarget TargetOf(const GdiDC& dc);
PixelTarget TargetOf(const GdiBitmap& bm);
// The font a DC draws with: its selected font, else the stock font.
HFONT FontOf(const GdiDC& dc);

}  // namespace gdi
