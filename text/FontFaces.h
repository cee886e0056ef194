#pragma once
// Font faces the text subsystem asks for by their Japanese names (Shift-JIS).

// "ＭＳ ゴシック": the face of the message font and the bold fonts.
inline constexpr const char kMessageFontFace[] = "\x82l\x82r \x83S\x83V\x83""b\x83N";
