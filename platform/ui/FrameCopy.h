#pragma once
// Copies the part rect of a 640x480 BGRX frame given with a row pitch into a packed 640x480
// buffer; rect is clipped to the client area.
#include <cstdint>

#include "platform/core/Types.h"

// The rect clipped to the client area; false when nothing is left.
bool ClipToClient(const RECT& rect, RECT* clipped);
void CopyFrameRect(std::uint32_t* dst, const std::uint32_t* src, int pitch, const RECT& rect);
