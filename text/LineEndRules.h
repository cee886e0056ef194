#pragma once
// The characters that may not start a line (hung at the end of the line before instead) and the
// opening brackets that may not end one.
#include <string_view>

// 1 when the bytes are one of "、。，．？！）〕］｝〉》」』】", else 0.
int IsNoLineStartChar(std::string_view ch);
// 1 when the bytes are one of "（〔［｛〈《「『【", else 0. Nothing calls it: the typewriter hangs
// closing characters only.
int IsNoLineEndChar(std::string_view ch);
