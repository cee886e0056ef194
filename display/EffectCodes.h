#pragma once
// Effect numbers 0 to 47 and their three-letter codes.
#include "platform/core/CString.h"

// The code of an effect number; an empty string for a number outside 0..47.
CString EffectCodeName(int nEffect);
// The first effect number whose code matches the text's second and third characters (the first
// is not looked at; a longer text counts by its first three), so "vmw" gives 19. -1 for a text
// shorter than three characters or a code not in the table.
int EffectCodeIndex(const char* pszCode);
