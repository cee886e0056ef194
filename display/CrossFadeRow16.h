#pragma once
// One row of 16-bit pixels in a standard layout cross-faded at level l (0..256): every channel
// becomes a + floor((b - a) * l / 256) and bits outside the channels become 0. Six-bit green
// (5-6-5) or all channels five bits wide (5-5-5, top bit unused). The channel order does not
// matter: red and blue are mixed alike. d may be a or b.
#include "platform/core/Types.h"

enum class Layout16 { R565, R555 };

void CrossFadeRow16(BYTE* d, const BYTE* a, const BYTE* b, int n, Layout16 layout, unsigned l);
