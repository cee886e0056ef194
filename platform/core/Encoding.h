#pragma once
// Code page 932 <-> UTF-8, through iconv ("CP932"). Bytes that do not convert become U+FFFD
// (towards UTF-8) or "?" (towards CP932); conversion never fails.
#include <string>
#include <string_view>

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
