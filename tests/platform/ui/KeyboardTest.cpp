/*
 * Checks the key arithmetic without a window: when a held key is due to repeat, and how its state
 * is packed into a message's lParam.
 */
#include <gtest/gtest.h>

#include "platform/msg/Messages.h"
#include "platform/ui/Keyboard.h"

namespace tessel::test {
namespace {

TEST(KeyRepeat, RepeatsAfterTheDelayThenEveryIntervalWhileHeld) {
    for (DWORD start : {0u, 0xFFFFFF00u}) {  // also across the tick-count wrap
        SCOPED_TRACE(start);
        CKeyRepeat r(500, 33);
        r.Press(start);
        struct Step { DWORD at; int due; };
        // By 2000 some 44 intervals have passed since 533, yet one repeat is due and the rest are
        // dropped.
        for (const Step s : {Step{0, 0}, Step{499, 0}, Step{500, 1}, Step{500, 0}, Step{532, 0}, Step{533, 1},
                             Step{2000, 1}, Step{2001, 0}}) {
            SCOPED_TRACE(s.at);
            EXPECT_EQ(r.Due(start + s.at), s.due);
        }
        r.Release();
        EXPECT_EQ(r.Due(start + 5000), 0);
    }
}

TEST(KeyMessage, LParamCarriesScanCodePreviousStateAndTransition) {
    struct Case { UINT vk; bool down, wasDown; DWORD expected; };
    // In 0xC14B0001 the low word is the repeat count, 0x4B the scan code, bit 24 the extended key,
    // bits 30 and 31 was-down and release.
    for (const Case c : {Case{VK_CONTROL, true, false, 0x001D0001u}, Case{VK_CONTROL, true, true, 0x401D0001u},
                         Case{VK_CONTROL, false, true, 0xC01D0001u}, Case{VK_RETURN, true, false, 0x001C0001u},
                         Case{VK_UP, true, false, 0x01480001u}, Case{VK_LEFT, false, true, 0xC14B0001u}}) {
        EXPECT_EQ(static_cast<DWORD>(KeyMessageLParam(c.vk, c.down, c.wasDown)), c.expected) << c.vk;
    }
}

}  // namespace
}  // namespace tessel::test
