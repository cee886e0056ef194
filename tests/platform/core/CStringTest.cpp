#include <gtest/gtest.h>

#include "platform/core/CString.h"

TEST(CString, LowerCaseSkipsTrailBytes) {
    // "\x83\x41" is a katakana whose trail byte is 'A'; it must survive lower-casing.
    CString s("AB\x83\x41Z.GPS");
    s.MakeLower();
    EXPECT_EQ(s, "ab\x83\x41z.gps");
}
