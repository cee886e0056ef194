/*
 * Maps opcode numbers to lower-case names and back through one table, which is filled from the
 * opcode list on first use and not changed afterwards.
 */
#include "script/Opcodes.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Names by value, lower-cased from the list once.
struct NameTable {
    std::array<std::string, 256> names;
    std::array<bool, 256> used{};
    NameTable() {
        auto add = [this](BYTE op, const char* constant) {
            std::string name(constant);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            names[op] = std::move(name);
            // Marks the slot as named; a number without a name keeps an empty string that must not
            // match a lookup.
            used[op] = true;
        };
#define TESSEL_OPCODE_NAME(name, value) add(value, #name);
        TESSEL_OPCODE_LIST(TESSEL_OPCODE_NAME)
#undef TESSEL_OPCODE_NAME
    }
};

const NameTable& Names() {
    static const NameTable table;
    return table;
}

}  // namespace

const char* OpcodeName(int nOpcode) {
    if (nOpcode < 0 || nOpcode > 255 || !Names().used[static_cast<size_t>(nOpcode)]) return nullptr;
    // The pointer stays valid because the table is static.
    return Names().names[static_cast<size_t>(nOpcode)].c_str();
}

std::optional<BYTE> OpcodeFromName(std::string_view name) {
    // The assembler's lookup only; a linear scan is plenty.
    const NameTable& table = Names();
    // The comparison is exact, so the caller must pass the name in lower case.
    for (size_t op = 0; op < table.names.size(); ++op)
        if (table.used[op] && name == table.names[op]) return static_cast<BYTE>(op);
    return std::nullopt;
}
