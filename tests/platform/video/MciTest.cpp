// The media control devices: "cdaudio" over track files made by ffmpeg (a data track before and
// between them), "avivideo" over a movie, and the notifications of both.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/CdDrive.h"
#include "platform/audio/MixerControls.h"
#include "platform/video/Mci.h"
#include "tests/platform/video/VideoTestSupport.h"

namespace tessel::test {
namespace {

// Each test starts with a folder of three generated tracks set as the CD drive and opens the
// device itself with Open, which keeps the device's number in id for the other helpers. Track 2
// lasts two seconds, tracks 3 and 5 one second each.
class CdAudio : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        SetVirtualMixerCount(1);
        // A skip here also skips the test body, but TearDown still runs; id is still 0 then, so no
        // close is sent.
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
        // Track 1 and track 4 are data tracks.
        MakeTrack("cd/track02.wav", 440, 2);
        // The upper-case name and extension make the drive match names without regard to case on a
        // file system that tells them apart.
        MakeTrack("cd/TRACK03.OGG", 880, 1);
        MakeTrack("cd/track05.flac", 660, 1);
        SetCdDriveFolder(CString(dir.file("cd").c_str()));
    }
    void TearDown() override {
        // The close comes before the base class destroys the window, as the command carries that
        // window's handle for its callback.
        if (id) Send(MCI_CLOSE, 0);
        SetCdDriveFolder(CString());
        VideoTest::TearDown();
    }
    // A failed assertion leaves only this helper, so SetUp goes on to its end; the recorded
    // failure then keeps the test body from running.
    void MakeTrack(const std::string& name, int hz, int seconds) { ASSERT_TRUE(MakeCdTrack(dir.file(name), hz, seconds)); }
    MCIERROR Open() {
        MCI_OPEN_PARMS open;
        open.dwDeviceTypeId = MCI_DEVTYPE_CD_AUDIO;
        const MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE, &open);
        // Stored before the error is looked at, so that a test can see what id a refused open
        // gives.
        id = open.wDeviceID;
        if (err) return err;
        MCI_SET_PARMS set;
        // PlayTrack packs its start as track, minute, second and frame, so the device has to be
        // switched to that format before the first play.
        set.dwTimeFormat = MCI_FORMAT_TMSF;
        return mciSendCommand(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, &set);
    }
    MCIERROR Send(UINT command, DWORD flags) {
        MCI_GENERIC_PARMS p;
        p.dwCallback = window.GetSafeHwnd();
        return mciSendCommand(id, command, flags, &p);
    }
    // Only a start is given and no end, so the play runs on from the track to the end of the disc.
    // Passing MCI_FROM alone as flags makes a play that asks for no notification.
    MCIERROR PlayTrack(int track, DWORD flags = MCI_NOTIFY | MCI_FROM) {
        MCI_PLAY_PARMS play;
        play.dwCallback = window.GetSafeHwnd();
        play.dwFrom = MCI_MAKE_TMSF(track, 0, 0, 0);
        return mciSendCommand(id, MCI_PLAY, flags, &play);
    }
    MCIERROR Status(DWORD item, int track, DWORD* out) {
        MCI_STATUS_PARMS s;
        s.dwItem = item;
        s.dwTrack = static_cast<DWORD>(track);
        // A track of -1 leaves out MCI_TRACK, and the question is then about the whole disc
        // instead of one track.
        const MCIERROR err = mciSendCommand(id, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM | (track > 0 ? DWORD{MCI_TRACK} : 0), &s);
        *out = s.dwReturn;
        return err;
    }

    // Zero stands for no open device, and TearDown then has nothing to close.
    MCIDEVICEID id = 0;
};

TEST_F(CdAudio, AFolderWithoutTrackFilesIsNoDrive) {
    SetCdDriveFolder(CString(dir.file("nothing").c_str()));
    EXPECT_EQ(Open(), MCIERR_DEVICE_NOT_INSTALLED);
    // Unlike the folder before, this one exists, but the tracks lie one level down in "cd" and
    // must not be found from here.
    SetCdDriveFolder(CString(dir.file("").c_str()));
    EXPECT_EQ(Open(), MCIERR_DEVICE_NOT_INSTALLED);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(PlayTrack(2), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(CdAudio, TheDiscHoldsItsTracksWithTheirLengthsInMsf) {
    ASSERT_EQ(Open(), 0u);
    DWORD v = 0;
    ASSERT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS, -1, &v), 0u);
    // The highest track number sets the count: files exist for 2, 3 and 5 only, and the gaps at 1
    // and 4 count as data tracks.
    EXPECT_EQ(v, 5u);
    ASSERT_EQ(Status(MCI_STATUS_LENGTH, 2, &v), 0u);
    EXPECT_EQ(v, MCI_MAKE_MSF(0, 2, 0));
    ASSERT_EQ(Status(MCI_STATUS_LENGTH, 3, &v), 0u);
    EXPECT_EQ(v, MCI_MAKE_MSF(0, 1, 0)) << "the file's name is matched without regard to case";
    ASSERT_EQ(Status(MCI_STATUS_LENGTH, 4, &v), 0u);
    EXPECT_EQ(v, 0u) << "a data track";
    ASSERT_EQ(Status(MCI_STATUS_LENGTH, -1, &v), 0u);
    // The data tracks add nothing: 2 s + 1 s + 1 s = 4 s.
    EXPECT_EQ(v, MCI_MAKE_MSF(0, 4, 0));
    v = 7;
    EXPECT_EQ(Status(MCI_STATUS_LENGTH, 6, &v), MCIERR_OUTOFRANGE);
    ASSERT_EQ(Status(MCI_STATUS_MODE, -1, &v), 0u);
    EXPECT_EQ(v, MCI_MODE_STOP);
    EXPECT_EQ(PlayTrack(6), MCIERR_OUTOFRANGE);
    EXPECT_TRUE(window.notes.empty()) << "a refused play notifies nothing";
}

TEST_F(CdAudio, APlayGoesOnIntoTheLaterTracksAndNotifiesItsEnd) {
    ASSERT_EQ(Open(), 0u);
    // Empties the capture, so that frame 0 of the mix is the start of the play and the offsets
    // below can be read as times.
    RestartAudioCapture();
    ASSERT_EQ(PlayTrack(2), 0u);
    RunFor(1000);
    DWORD mode = 0;
    Status(MCI_STATUS_MODE, -1, &mode);
    EXPECT_EQ(mode, MCI_MODE_PLAY);
    // With the second already run this makes 4.1 s, just past the 4 s of sound from track 2 to the
    // end.
    RunFor(3100);
    const auto mix = TakeAudioCapture();
    // The mix has 22050 frames a second. Track 2 fills frames 0 to 44100, track 3 goes on to 66150
    // and track 5 to 88200. Each measurement starts 2205 frames (0.1 s) into its track, clear of
    // the change; the last starts 441 frames (20 ms) after the end and expects silence.
    EXPECT_NEAR(Measure(mix, 2205, 22050).hz, 440, 5);
    EXPECT_NEAR(Measure(mix, 44100 + 2205, 11025).hz, 880, 8);
    EXPECT_NEAR(Measure(mix, 66150 + 2205, 11025).hz, 660, 8) << "past the data track";
    EXPECT_LT(Measure(mix, 88200 + 441, 1000).rms, 1.0);
    ASSERT_EQ(window.notes.size(), 1u);
    EXPECT_EQ(window.notes[0].first, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(window.notes[0].second, static_cast<LPARAM>(id));
    Status(MCI_STATUS_MODE, -1, &mode);
    EXPECT_EQ(mode, MCI_MODE_STOP);
}

TEST_F(CdAudio, ANewPlaySupersedesAndAStopAbortsTheNotification) {
    ASSERT_EQ(Open(), 0u);
    ASSERT_EQ(PlayTrack(2), 0u);
    ASSERT_EQ(PlayTrack(3), 0u);
    ASSERT_EQ(Send(MCI_STOP, MCI_WAIT), 0u);
    // Longer than the two seconds left from track 3, so a success notification still to come after
    // the stop would show up as a third note.
    RunFor(5000);
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[0].first, MCI_NOTIFY_SUPERSEDED);
    EXPECT_EQ(window.notes[1].first, MCI_NOTIFY_ABORTED);
    // A play without notify cuts a pending one; a close aborts what plays.
    ASSERT_EQ(PlayTrack(5), 0u);
    // The notifying play before this one is aborted here, not superseded. This play has no note of
    // its own when the next one cuts it, so only two notes join the earlier two.
    ASSERT_EQ(PlayTrack(5, MCI_FROM), 0u);
    ASSERT_EQ(PlayTrack(2), 0u);
    const MCIDEVICEID old = id;
    ASSERT_EQ(Send(MCI_CLOSE, MCI_WAIT), 0u);
    // Cleared at once, so that TearDown does not close the device again if an assertion below
    // fails.
    id = 0;
    // Turns the message loop once, so that a notification still queued reaches the window.
    RunFor(10);
    ASSERT_EQ(window.notes.size(), 4u);
    EXPECT_EQ(window.notes[2].first, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(window.notes[3].first, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(window.notes[3].second, static_cast<LPARAM>(old));
    // The closed number is put back for one command, to see that it is refused.
    id = old;
    EXPECT_EQ(Send(MCI_STOP, MCI_WAIT), MCIERR_INVALID_DEVICE_ID);
    id = 0;
    ASSERT_EQ(Open(), 0u);
    EXPECT_GT(id, old) << "ids are not used again";
}

TEST_F(CdAudio, TheCdVolumeControlScalesOnlyTheCd) {
    ASSERT_EQ(Open(), 0u);
    ASSERT_EQ(PlayTrack(2), 0u);
    RunFor(500);
    // Throws away the first half second, so that the level is measured in the middle of the tone.
    // All three stretches make 1.5 s, still within the two seconds of track 2.
    TakeAudioCapture();
    RunFor(500);
    const double full = Measure(TakeAudioCapture(), 0, 11025).rms;
    HMIXER mixer = 0;
    ASSERT_EQ(mixerOpen(&mixer, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
    // A quarter of the control's 16-bit range: 16384 / 65535 is about 0.25, and the level has to
    // fall by that same factor.
    MIXERCONTROLDETAILS_UNSIGNED value{16384};
    MIXERCONTROLDETAILS d;
    d.dwControlID = 1;
    d.cChannels = 1;
    d.cbDetails = sizeof value;
    d.paDetails = &value;
    ASSERT_EQ(mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    mixerClose(mixer);
    RunFor(500);
    const double quarter = Measure(TakeAudioCapture(), 0, 11025).rms;
    EXPECT_NEAR(quarter / full, 0.25, 0.01) << "linear";
    // The gains of the other sound owners must stay as they were.
    EXPECT_EQ(TheAudioMixer().OwnerGain(AudioOwner::Engine), 32768);
    EXPECT_EQ(TheAudioMixer().OwnerGain(AudioOwner::Movie), 32768);
}

class AviVideo : public VideoTest {
protected:
    // Fills id also when the open fails; the path needs to live only for the call, since both
    // commands wait.
    MCIERROR Open(const std::string& path, MCIDEVICEID* id) {
        MCI_ANIM_OPEN_PARMS open;
        open.lpstrDeviceType = "avivideo";
        open.lpstrElementName = path.c_str();
        open.hWndParent = window.GetSafeHwnd();
        const MCIERROR err =
            mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_PARENT, &open);
        *id = open.wDeviceID;
        return err;
    }
};

TEST_F(AviVideo, PlaysInTheWindowAtThePutRectangleAndNotifiesItsEnd) {
    const std::string path = Movie("movie.amd");
    if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open(path, &id), 0u);
    MCI_ANIM_WINDOW_PARMS w;
    w.hWnd = window.GetSafeHwnd();
    ASSERT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, &w), 0u);
    MCI_ANIM_RECT_PARMS put;
    put.rc = RECT{0, 0, 320, 240};  // left, top, width, height
    ASSERT_EQ(mciSendCommand(id, MCI_PUT, MCI_WAIT | MCI_ANIM_PUT_DESTINATION | MCI_ANIM_RECT, &put), 0u);
    MCI_PLAY_PARMS play;
    play.dwCallback = window.GetSafeHwnd();
    // Without MCI_WAIT the command returns at once, and the movie moves on only while RunFor turns
    // the loop.
    ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, &play), 0u);
    RunFor(500);
    // The last pixel inside the 320 by 240 rectangle; the next check looks just outside its
    // corner, where the window must stay black.
    EXPECT_TRUE(IsRed(319, 239));
    EXPECT_TRUE(IsBlack(321, 241));
    MCI_STATUS_PARMS s;
    s.dwItem = MCI_STATUS_MODE;
    ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM, &s), 0u);
    EXPECT_EQ(s.dwReturn, MCI_MODE_PLAY);
    EXPECT_TRUE(window.notes.empty());
    // Brings the time to 2.1 s, past the end of the two-second movie.
    RunFor(1600);
    ASSERT_EQ(window.notes.size(), 1u);
    EXPECT_EQ(window.notes[0].first, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(window.notes[0].second, static_cast<LPARAM>(id));
    MCI_GENERIC_PARMS close;
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, &close), 0u);
    EXPECT_EQ(OpenMciDeviceCount(), 0);
}

TEST_F(AviVideo, RefusesWhatItCannotShow) {
    MCIDEVICEID id = 0;
    EXPECT_EQ(Open(dir.file("missing.amd"), &id), MCIERR_FILE_NOT_FOUND);
    // A file that exists but holds no movie gets another error than a missing one.
    EXPECT_EQ(Open(dir.write("junk.amd", std::string(100, 'x')), &id), MCIERR_INVALID_FILE);
    EXPECT_EQ(OpenMciDeviceCount(), 0);
    const std::string path = Movie("movie.amd");
    // Returns instead of skipping, because the refusals above have been checked without ffmpeg.
    if (path.empty()) return;
    ASSERT_EQ(Open(path, &id), 0u);
    NotifyWindow gone;
    ASSERT_TRUE(gone.CreateWnd(nullptr, "gone", RECT{}));
    MCI_ANIM_WINDOW_PARMS w;
    // The handle is taken while the window lives, so the command gets one that is not null but
    // names no window any more.
    w.hWnd = gone.GetSafeHwnd();
    gone.DestroyWindow();
    EXPECT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, &w), MCIERR_NO_WINDOW);
    MCI_PLAY_PARMS play;
    EXPECT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, &play), MCIERR_UNRECOGNIZED_COMMAND) << "a block of another command";
    // The refused commands leave the device open, so it can still be closed.
    MCI_GENERIC_PARMS close;
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, &close), 0u);
}

}  // namespace
}  // namespace tessel::test
