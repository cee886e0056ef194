#pragma once
// What the programs write about names to a terminal. A name read from a file (an archive's entry,
// a file of a folder, a string of a save, a name in a game's script) may hold any byte; written
// raw, an ESC sequence clears the screen or retitles the window, a carriage return hides part of
// the name, a line feed breaks the one line it stands on, and U+009B (CSI) or a byte that is no
// UTF-8 (which a terminal reading 8-bit controls takes for one) does what ESC does.
#include <string>
#include <string_view>

// True when the name holds a control character: a byte below 0x20, 0x7F, or U+0080 to U+009F in
// UTF-8 (C2 80 to C2 9F).
bool HasControlCharacter(std::string_view name);
// The name with every byte of a control character, and every byte that is not part of well-formed
// UTF-8, written "\xHH" as the script text form writes a byte; every other byte (a backslash too)
// as it is.
std::string ShownName(std::string_view name);
// The engine's text (Shift-JIS) as ShownName shows it once converted: a byte with no CP932 form,
// and a native byte held in an escape (NativeToEngine) that is no UTF-8, is "\xHH" of the byte as
// held.
std::string ShownEngineText(std::string_view cp932);
