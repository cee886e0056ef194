#include "tools/support/ToolText.h"

#include <algorithm>

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

bool HasControlCharacter(std::string_view name) { return std::any_of(name.begin(), name.end(), IsControl); }

std::string ShownName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        if (!IsControl(c)) {
            shown += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    }
    return shown;
}

std::string ToolLine(std::string_view tool, std::string_view message) {
    return std::string(tool) + ": " + ShownName(message) + "\n";
}
