#pragma once
// Texts of the saves' message boxes and pages (Shift-JIS).
#include "text/TextMessages.h"

// "セーブ時のスクリプトが見つかりません": a loaded game's script is not among the loaded scripts.
inline constexpr char kMsgSavedScriptMissing[] =
    "\x83Z\x81[\x83u\x8e\x9e\x82\xcc\x83X\x83N\x83\x8a\x83v\x83g\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// "不正なファイル形式": a slot file the engine does not read (the captions show the same text).
inline constexpr const char* kMsgBadSaveFormat = kMsgSlotBadFormat;
// A page slot without a file.
inline constexpr const char* kMsgPageNoData = kMsgSlotNoData;
inline constexpr char kMsgCompressFailed[] = "compress failed";
inline constexpr char kMsgUncompressFailed[] = "uncompress failed";
