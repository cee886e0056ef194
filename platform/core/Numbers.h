#pragma once
// Decimal text read the way the original runtime's atoi reads it, without its undefined cases:
// leading white space, an optional sign, then digits up to the first non-digit; no digits give 0,
// and a value beyond the int range gives INT_MAX or INT_MIN (the C library here would return an
// unrelated number, or the behaviour is undefined).
int ParseAtoi(const char* text);
