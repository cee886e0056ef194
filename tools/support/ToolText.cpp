/*
 * Joins the tool's name, left as it is, to a message passed through ShownName.
 */
#include "tools/support/ToolText.h"

std::string ToolLine(std::string_view tool, std::string_view message) {
    return std::string(tool) + ": " + ShownName(message) + "\n";
}
