#pragma once
// Internal: the pixel loops behind Blt, BltFast and BitBlt. Every rectangle passed here has been
// clipped to its target by the caller.
#include "platform/gfx/PixelTarget.h"

// Same format. Overlapping copies within one target are safe.
void CopyPixels(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc);
// Same format; source pixels whose colour bits equal the key's are skipped.
void CopyPixelsKeyed(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc,
                     DWORD key);
// Nearest-neighbour: destination pixel (px, py) of the clipped rectangle dstRc takes the source
// pixel at srcRc.left + (px - dstFull.left) * srcW / dstW (the same for rows), so a clipped blit
// shows exactly the part of the unclipped one it keeps.
void StretchPixels(const PixelTarget& dst, const RECT& dstRc, const RECT& dstFull, const PixelTarget& src,
                   const RECT& srcRc, bool keyed, DWORD key);
void FillPixels(const PixelTarget& dst, const RECT& rc, DWORD raw);
// Any two formats, through the colour of each pixel.
void ConvertPixels(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc);

// Clips a copy of srcRc to (x, y) against both targets: afterwards srcRc and (x, y) describe the
// part that lies inside both. False when nothing remains.
bool ClipCopy(const PixelTarget& dst, int* x, int* y, const PixelTarget& src, RECT* srcRc);
