#include <gtest/gtest.h>

#include "platform/core/Encoding.h"
#include "platform/core/ShownText.h"

namespace {

// The engine's texts on a terminal: whatever bytes a game's name holds, none drives the terminal
// and each stands as "\xHH" of the byte the text holds.
TEST(ShownEngineText, ShowsControlsAndBytesThatAreNoTextAsTheirBytes) {
    struct Case {
        std::string cp932, shown;
    };
    const Case cases[] = {
        {"nosuch\x1b]0;PWNED\x07\x1b[31mRED", "nosuch\\x1b]0;PWNED\\x07\\x1b[31mRED"},  // a title, a colour
        {"a\r\nb\tc\x7f" + std::string(1, '\0'), "a\\x0d\\x0ab\\x09c\\x7f\\x00"},
        {"\x82\xa0\x83\x5c a\\b", "\xe3\x81\x82\xe3\x82\xbd a\\b"},  // あソ and a backslash as they are
        // No CP932 form: a single byte, an unassigned pair, a lead byte at the end.
        {"a\x80" "b\xa0\xfd\xfe\xff", "a\\x80b\\xa0\\xfd\\xfe\\xff"},
        {"\x85\x40z\x82", "\\x85\\x40z\\x82"},
        // Raw, these two runs would make the UTF-8 of U+B000.
        {"\xeb\x80\x80", "\\xeb\\x80\\x80"},
        // A native name's bytes held in escapes: CSI in UTF-8, a byte that is no UTF-8, and a
        // character with no CP932 form.
        {NativeToEngine("c\xc2\x9b" "d"), "c\\xc2\\x9bd"},
        {NativeToEngine("e\xff" "f"), "e\\xfff"},
        {NativeToEngine("\xc3\xa9"), "\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownEngineText(c.cp932), c.shown) << c.shown;
}

}  // namespace
