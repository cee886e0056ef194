#pragma once
// Texts of the boxes the scene commands show, in Shift-JIS.

// "存在しない仮想VRAM番号です" (draw_vram)
inline constexpr const char kMsgNoSuchDrawScene[] =
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2\x89\xbc\x91zVRAM\x94\xd4\x8d\x86\x82\xc5\x82\xb7";
// "存在しない仮想VRAMです" (disp_vram)
inline constexpr const char kMsgNoSuchDisplayScene[] =
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2\x89\xbc\x91zVRAM\x82\xc5\x82\xb7";
