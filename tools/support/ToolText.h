#pragma once
// What the tools write about names to a terminal. A name read from a file (an archive's entry, a
// file of a folder, a string of a save) may hold any byte; written raw, an ESC sequence clears
// the screen or retitles the window, a carriage return hides part of the name and a line feed
// breaks the one line it stands on.
#include <string>
#include <string_view>

// True when the name holds a control character: a byte below 0x20, or 0x7F.
bool HasControlCharacter(std::string_view name);
// The name with every control character written "\xHH", as the script text form writes a byte;
// every other byte as it is.
std::string ShownName(std::string_view name);
// One line of a tool's refusal or warning, "TOOL: MESSAGE\n", the message shown as ShownName
// shows a name: whatever names it holds, it stays one line.
std::string ToolLine(std::string_view tool, std::string_view message);
