// Arbitrary text through the assembler. Whatever assembles must disassemble to text that
// assembles to the same lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/script_acd/FuzzLines.h"
#include "script/AcdText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<CScriptLine> lines;
    AcdTextError error;
    if (!AssembleAcdText(text, lines, error)) return 0;
    std::vector<CScriptLine> again;
    if (!AssembleAcdText(DisassembleAcdLines(lines), again, error) || !SameLines(lines, again)) std::abort();
    return 0;
}
