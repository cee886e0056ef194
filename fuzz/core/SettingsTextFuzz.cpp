// Arbitrary bytes as the text of a settings file: reading must never crash, and what it reads
// must write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingValues values = ParseSettingsText(text);
    SettingValues again = ParseSettingsText(FormatSettingsText(values));
    if (again != values) __builtin_trap();
    return 0;
}
