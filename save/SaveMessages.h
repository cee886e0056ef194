#pragma once
// Texts of the saves' own message boxes (Shift-JIS). The captions' texts, shown by the loads as
// well, are the text subsystem's (save/SlotMessages.h).

// "セーブ時のスクリプトが見つかりません": a loaded game's script is not among the loaded scripts.
inline constexpr char kMsgSavedScriptMissing[] =
    "\x83Z\x81[\x83u\x8e\x9e\x82\xcc\x83X\x83N\x83\x8a\x83v\x83g\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
inline constexpr char kMsgCompressFailed[] = "compress failed";
inline constexpr char kMsgUncompressFailed[] = "uncompress failed";
