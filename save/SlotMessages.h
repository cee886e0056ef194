#pragma once
// The texts a slot shows where it cannot be read, the same in the captions of choice items, on
// the save and load pages and in the box of a refused load.
#include "text/TextMessages.h"

// "不正なファイル形式".
inline constexpr const char* kMsgBadSaveFormat = kMsgSlotBadFormat;
// A page slot without a file.
inline constexpr const char* kMsgPageNoData = kMsgSlotNoData;
// A page slot whose file is there but cannot be read.
inline constexpr const char* kMsgPageUnreadable = kMsgSlotUnreadable;
// "ファイル読み込みエラー\n": the head of the box of a save file that is there but cannot be read.
inline constexpr const char* kMsgReadFailed = kMsgClickMapErrorHead;
