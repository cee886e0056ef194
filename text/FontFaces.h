#pragma once
// Font faces the text subsystem asks for by their Japanese names (Shift-JIS).

// "ＭＳ ゴシック": the face of the message font and the bold fonts.
inline constexpr const char kMessageFontFace[] = "\x82l\x82r \x83S\x83V\x83""b\x83N";
// "ＭＳ 明朝": the message font of font command 1.
inline constexpr const char kMinchoFontFace[] = "\x82l\x82r \x96\xbe\x92\xa9";
// "ＭＳ Ｐゴシック": the choice labels of styles 29 and 61.
inline constexpr const char kChoiceFontFace[] = "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N";
