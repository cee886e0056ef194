#pragma once
// Internal: which font file draws a face name.
#include <string>

// The file for a Shift-JIS face name: the four Japanese system faces map to the IPA fonts, other
// names go through fontconfig (preferring Japanese coverage); a name fontconfig cannot place, or
// an empty one, falls back to IPAGothic. Empty only when no font can be found at all.
std::string FontFileForFace(const char* faceCp932);
