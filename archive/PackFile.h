#pragma once
// Single-file packs: a kind word ("K-ZUL APK" or "K-ZUL GPK", in the framework's string form), three
// u32 of which the second is the payload size, then the payload unchanged.
#include <optional>
#include <vector>

#include "platform/core/CString.h"

// The payload, or nothing after showing why: "ファイルが見つかりません\n\n" + path when the file
// cannot be opened, "不正なファイル形式" for another kind word or a file that ends inside its
// header. A payload shorter than its stated size gives the bytes present.
std::optional<std::vector<BYTE>> LoadPackFile(const CString& strPath);
