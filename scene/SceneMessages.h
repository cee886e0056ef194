#pragma once
// Texts of the boxes shown by the animation players and the virtual VRAMs, in Shift-JIS.

// "asqファイルのオープンに失敗"
inline constexpr const char kMsgAsqOpenFailed[] =
    "asq\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc9\x8e\xb8\x94\x73";
// "ASQファイルではありません"
inline constexpr const char kMsgAsqNotAsq[] =
    "ASQ\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// "ファイル読み込みエラー\n\n", followed by the entry name.
inline constexpr const char kMsgAsqEntryMissing[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83\x47\x83\x89\x81\x5b\n\n";
// "asq参照ファイルがオープンできませんでした\n", followed by the sheet name.
inline constexpr const char kMsgAsqSheetFailed[] =
    "asq\x8e\x51\x8f\xc6\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\n";

inline constexpr const char kMsgSabunLoadFailed[] = "BG Sabun Load Failed";
inline constexpr const char kMsgWndLoadFailed[] = "Wnd Load Failed";
inline constexpr const char kMsgMoveInitFailed[] = "Move Init Failed";
inline constexpr const char kMsgAnimeLoadFailed[] = "Anime Load Failed";
