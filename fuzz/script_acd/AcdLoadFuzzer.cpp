// Script file images through the loader. Whatever loads must have a text form that assembles
// back to the same lines, and its label and function lookups stay inside the script.
#include <cstdint>
#include <cstdlib>

#include "fuzz/script_acd/FuzzLines.h"
#include "script/AcdText.h"
#include "script/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceMessageBoxes();
    CScript script;
    if (size > 0) script.m_pRaw.assign(data, data + size);
    script.m_nRawSize = static_cast<int>(size);
    const int loaded = script.LoadFromMemory();
    if (script.m_nLines != static_cast<int>(script.m_pLines.size()) || script.m_pReadState.size() != script.m_pLines.size())
        std::abort();
    for (const CScriptLine& line : script.m_pLines) {
        const int found = script.FindLastLabel(line.m_astrArg[0]);
        if (found >= script.m_nLines) std::abort();
        const int func = script.FindFunction(line.m_astrArg[0], line.m_nArgCount, line.m_nExprCount);
        if (func >= script.m_nLines) std::abort();
    }
    if (loaded) {
        std::vector<CScriptLine> again;
        AcdTextError error;
        if (!AssembleAcdText(DisassembleAcdLines(script.m_pLines), again, error) || !SameLines(script.m_pLines, again))
            std::abort();
    }
    return 0;
}
