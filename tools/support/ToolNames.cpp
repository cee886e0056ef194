#include "tools/support/ToolNames.h"

#include "platform/core/Encoding.h"

bool ToShiftJisName(const std::string& utf8, std::string& sjis, std::string* pError, const std::string& shown) {
    // The converter writes "?" for what it cannot convert: only the way back tells.
    sjis = Utf8ToCp932(utf8);
    if (Cp932ToUtf8(sjis) == utf8) return true;
    *pError = (shown.empty() ? utf8 : shown) + " has no Shift-JIS form";
    return false;
}
