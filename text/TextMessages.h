#pragma once
// Texts of the text subsystem's message boxes and captions (Shift-JIS).

// A save slot without a file.
inline constexpr char kMsgSlotNoData[] = "no data";
// "ファイル読み込みエラー": a save slot whose file is there but cannot be read.
inline constexpr char kMsgSlotUnreadable[] =
    "\x83t\x83@\x83" "C\x83\x8b\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[";
// "不正なファイル形式": a save slot whose first line is not "SAV".
inline constexpr char kMsgSlotBadFormat[] =
    "\x95s\x90\xb3\x82\xc8\x83t\x83@\x83" "C\x83\x8b\x8c`\x8e\xae";
// "ファイル読み込みエラー\n", then the click map's name.
inline constexpr char kMsgClickMapErrorHead[] =
    "\x83t\x83@\x83" "C\x83\x8b\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x83G\x83\x89\x81[\n";
// ".cmp が見つかりません\n\n" after the name.
inline constexpr char kMsgClickMapErrorTail[] =
    ".cmp \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n\n";
// "スタックエラー\ntextスタックブロックが作成できません\n\n": a text block without its block;
// the script's name label, the name and the fatal tail follow.
inline constexpr char kMsgTextBlock[] =
    "\x83X\x83^\x83" "b\x83N\x83G\x83\x89\x81[\ntext\x83X\x83^\x83" "b\x83N\x83u\x83\x8d\x83" "b\x83N\x82\xaa\x8d\xec"
    "\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n\n";
// "スクリプトエラー\nselectに対するadv_selectがありません\n\n": a choice whose end-of-choice
// line is missing; the script's name label, the name and the fatal tail follow.
inline constexpr char kMsgChoiceWithoutEnd[] =
    "\x83X\x83N\x83\x8a\x83v\x83g\x83G\x83\x89\x81[\nselect\x82\xc9\x91\xce\x82\xb7\x82\xe9" "adv_select\x82\xaa"
    "\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n\n";
