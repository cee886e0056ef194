// The compact-disc volume table over the virtual mixers: what the search stores, the arithmetic
// that sets the controls from the CD volume value, and what goes back at exit.
#include <gtest/gtest.h>

#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/MixerControls.h"
#include "sound/CdVolume.h"

namespace {

// Reads what the mixer's control is set to now. A search must have found a control first, since
// its details are taken from entry 0. A mixer that does not open gives 0xFFFFFFFF, above the
// control's top value of 65535.
DWORD ControlValue(UINT mixer) {
    HMIXER h = 0;
    if (mixerOpen(&h, mixer, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) return 0xFFFFFFFF;
    MIXERCONTROLDETAILS_UNSIGNED v;
    // A copy, so that the table entry does not end up pointing at the local v.
    MIXERCONTROLDETAILS d = g_cdMixerDetails[0];
    d.paDetails = &v;
    mixerGetControlDetails(h, &d, MIXER_GETCONTROLDETAILSF_VALUE);
    mixerClose(h);
    return v.dwValue;
}

class CdVolume : public ::testing::Test {
protected:
    // The mixers and the table are global, so each test hands on one mixer and an empty table.
    void TearDown() override {
        SetVirtualMixerCount(1);
        FindCDVolumeControls(5);
        g_nCdMixerCount = 0;
    }
};

TEST_F(CdVolume, TheReferenceIsTheStartValueScaledByTheSetting) {
    struct Case {
        int setting;
        DWORD reference;
    };
    // 0.2f is a hair above a fifth: 5 x 0.2f x 65535 truncates to 65535, 3 gives 60 %.
    for (const Case c : {Case{5, 65535}, Case{3, 39321}, Case{1, 13107}, Case{0, 0}, Case{9, 65535}, Case{-1, 65535}}) {
        SetVirtualMixerCount(1);
        FindCDVolumeControls(c.setting);
        ASSERT_EQ(g_nCdMixerCount, 1) << c.setting;
        EXPECT_EQ(g_cdMixerValue[0], c.reference) << c.setting;
        EXPECT_EQ(g_cdMixerId[0], 0u);
        EXPECT_EQ(g_cdMixerDetails[0].cbStruct, kMixerControlDetailsSize);
        EXPECT_EQ(g_cdMixerDetails[0].cChannels, 1u);
        EXPECT_EQ(OpenMixerHandles(), 0u) << "every mixer opened is closed";
    }
}

TEST_F(CdVolume, TheSearchStopsAtSixtyFourControlsAndFindsNoneWithoutMixers) {
    SetVirtualMixerCount(70);
    FindCDVolumeControls(5);
    EXPECT_EQ(g_nCdMixerCount, kMaxCdMixers);
    EXPECT_EQ(g_cdMixerId[63], 63u);
    EXPECT_EQ(OpenMixerHandles(), 0u);
    SetVirtualMixerCount(0);
    FindCDVolumeControls(5);
    EXPECT_EQ(g_nCdMixerCount, 0);
    // With an empty table both calls must simply return.
    ApplyCDVolume(50000);
    RestoreCDVolume();
}

TEST_F(CdVolume, TheValueIsTheReferenceTimesVOverOneHundredThousandClampedToItsRange) {
    SetVirtualMixerCount(1);
    FindCDVolumeControls(3);
    struct Case {
        int v;
        DWORD value;
    };
    // 39321 x 60000 / 100000 is 23592.6 and is cut to 23592; a value of 1 gives 0.39 and so 0.
    for (const Case c : {Case{100000, 39321}, Case{60000, 23592}, Case{1, 0}, Case{0, 0}, Case{-30000, 0},
                         Case{-2147483647 - 1, 0}, Case{100001, 39321}, Case{2147483647, 39321}}) {
        ApplyCDVolume(c.v);
        EXPECT_EQ(ControlValue(0), c.value) << c.v;
    }
    RestoreCDVolume();
    // The start value comes back, not the reference of 39321.
    EXPECT_EQ(ControlValue(0), 65535u);
}

TEST_F(CdVolume, RunAfterRunScalesFromTheSameStart) {
    SetVirtualMixerCount(1);
    for (int run = 0; run < 3; ++run) {
        FindCDVolumeControls(3);
        EXPECT_EQ(g_cdMixerValue[0], 39321u) << run;
        ApplyCDVolume(100000);
        // Without this the next search would start from 39321 and store 60 % of that, 23592.
        RestoreCDVolume();
    }
}

}  // namespace
