#pragma once
// Code page 932 <-> UTF-8, through iconv ("CP932"). Bytes that do not convert become U+FFFD
// (towards UTF-8) or "?" (towards CP932); conversion never fails. Native bytes that
// NativeToEngine kept as escapes come back as themselves.
#include <string>
#include <string_view>

std::string Cp932ToUtf8(std::string_view cp932);
// The same with each run of bytes that does not convert handed to replace, which appends what
// stands for it in place of U+FFFD.
using BadBytesWriter = void (*)(std::string& out, std::string_view bytes);
std::string Cp932ToUtf8(std::string_view cp932, BadBytesWriter replace);
std::string Utf8ToCp932(std::string_view utf8);

// A native text (a path: UTF-8, or any bytes) as an engine string. What has a CP932 form that
// converts back to the same bytes is converted; every other byte is kept as an escape (0xFF and
// two half-width characters) that no Shift-JIS text holds and Cp932ToUtf8 turns back into the
// byte, so Cp932ToUtf8(NativeToEngine(s)) == s for every s.
std::string NativeToEngine(std::string_view native);
