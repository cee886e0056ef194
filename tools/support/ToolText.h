#pragma once
// What the tools write about names to a terminal. A name read from a file (an archive's entry, a
// file of a folder, a string of a save) may hold any byte; written raw, an ESC sequence clears
// the screen or retitles the window, a carriage return hides part of the name, a line feed
// breaks the one line it stands on, and U+009B (CSI) or a byte that is no UTF-8 (which a terminal
// reading 8-bit controls takes for one) does what ESC does.
#include <string>
#include <string_view>

// True when the name holds a control character: a byte below 0x20, 0x7F, or U+0080 to U+009F in
// UTF-8 (C2 80 to C2 9F).
bool HasControlCharacter(std::string_view name);
// The name with every byte of a control character, and every byte that is not part of well-formed
// UTF-8, written "\xHH" as the script text form writes a byte; every other byte (a backslash too)
// as it is.
std::string ShownName(std::string_view name);
// One line of a tool's refusal or warning, "TOOL: MESSAGE\n", the message shown as ShownName
// shows a name: whatever names it holds, it stays one line.
std::string ToolLine(std::string_view tool, std::string_view message);
