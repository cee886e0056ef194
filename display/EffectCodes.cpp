#include "display/EffectCodes.h"

#include <iterator>

namespace {

// Numbers 0 to 17 run "vma" to "vmr", 26 to 46 "vwa" to "vwu"; 47 repeats 19.
constexpr const char* kEffectCodes[] = {
    "vma", "vmb", "vmc", "vmd", "vme", "vmf", "vmg", "vmh", "vmi", "vmj", "vmk", "vml",
    "vmm", "vmn", "vmo", "vmp", "vmq", "vmr", "vmv", "vmw", "vmx", "vmz", "vqq", "vqr",
    "vqt", "vvv", "vwa", "vwb", "vwc", "vwd", "vwe", "vwf", "vwg", "vwh", "vwi", "vwj",
    "vwk", "vwl", "vwm", "vwn", "vwo", "vwp", "vwq", "vwr", "vws", "vwt", "vwu", "vmw",
};
constexpr int kEffectCount = static_cast<int>(std::size(kEffectCodes));
static_assert(kEffectCount == 48);

}  // namespace

CString EffectCodeName(int nEffect) {
    if (nEffect < 0 || nEffect >= kEffectCount) return CString();
    return CString(kEffectCodes[nEffect]);
}

int EffectCodeIndex(const char* pszCode) {
    // Read no further than the terminator of a shorter text.
    if (!pszCode || !pszCode[0] || !pszCode[1] || !pszCode[2]) return -1;
    for (int i = 0; i < kEffectCount; ++i)
        if (kEffectCodes[i][1] == pszCode[1] && kEffectCodes[i][2] == pszCode[2]) return i;
    return -1;
}
