#pragma once
// What the tools write about names to a terminal: names shown as ShownName shows them.
#include <string>
#include <string_view>

#include "platform/core/ShownText.h"

// One line of a tool's refusal or warning, "TOOL: MESSAGE\n", the message shown as ShownName
// shows a name: whatever names it holds, it stays one line.
std::string ToolLine(std::string_view tool, std::string_view message);
