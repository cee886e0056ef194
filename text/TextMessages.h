#pragma once
// Texts of the text subsystem's message boxes and captions (Shift-JIS).

// A save slot whose file cannot be opened.
inline constexpr char kMsgSlotNoData[] = "no data";
// "不正なファイル形式": a save slot whose first line is not "SAV".
inline constexpr char kMsgSlotBadFormat[] =
    "\x95s\x90\xb3\x82\xc8\x83t\x83@\x83" "C\x83\x8b\x8c`\x8e\xae";
// "ファイル読み込みエラー\n", then the click map's name.
inline constexpr char kMsgClickMapErrorHead[] =
    "\x83t\x83@\x83" "C\x83\x8b\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[\n";
// ".cmp が見つかりません\n\n" after the name.
inline constexpr char kMsgClickMapErrorTail[] =
    ".cmp \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n\n";
// "復帰できないエラーのためプログラムは強制終了されます".
inline constexpr char kMsgFatalTail[] =
    "\x95\x9c\x8b" "A\x82\xc5\x82\xab\x82\xc8\x82\xa2\x83G\x83\x89\x81[\x82\xcc\x82\xbd\x82\xdf\x83v\x83\x8d"
    "\x83O\x83\x89\x83\x80\x82\xcd\x8b\xad\x90\xa7\x8fI\x97\xb9\x82\xb3\x82\xea\x82\xdc\x82\xb7";
