// The sound tool's commands on files and archive entries.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/sound/SoundFixtures.h"
#include "tools/soundtool/SoundTool.h"

namespace {

using namespace tessel::test;

int Tool(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    args.insert(args.begin(), "tessel-soundtool");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream o, e;
    const int r = soundtool::Main(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return r;
}

// A mono IMA ADPCM file of two 256-byte blocks.
Bytes ImaWave() {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_DVI_ADPCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 11025;
    f.nBlockAlign = 256;
    f.wBitsPerSample = 4;
    Bytes data(512, 0x3B);
    data[2] = 20;
    data[256 + 2] = 40;
    return Wave({Fmt(f, {0xF9, 0x01}), Data(data)});
}

TEST(SoundTool, DecodesAFileAndAnArchiveEntryAlike) {
    TempDir dir;
    const std::string file = dir.write("ima.wav", ImaWave());
    WriteArchive(dir, "03", {{"s0001.wav", ImaWave()}});
    ASSERT_EQ(Tool({"decode", file, dir.file("a.wav")}), 0);
    ASSERT_EQ(Tool({"decode", dir.file("03"), "s0001.wav", dir.file("b.wav")}), 0);
    const Bytes a = readFileBytes(dir.file("a.wav"));
    EXPECT_EQ(a, readFileBytes(dir.file("b.wav")));
    ASSERT_EQ(a.size(), 44u + 2 * 505 * 2);
    EXPECT_EQ(ReadLE16(&a[20]), WAVE_FORMAT_PCM);
    EXPECT_EQ(ReadLE16(&a[34]), 16);
    EXPECT_EQ(ReadLE32(&a[24]), 11025u);

    // PCM comes out as it went in.
    const Bytes pcm = PcmWave(Counting(300), 22050, 8, 2);
    ASSERT_EQ(Tool({"decode", dir.write("p.wav", pcm), dir.file("c.wav")}), 0);
    EXPECT_EQ(readFileBytes(dir.file("c.wav")), pcm);
}

TEST(SoundTool, InfoTellsTheFormatOrTheRefusal) {
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(Tool({"info", dir.write("ima.wav", ImaWave())}, &out, &err), 0) << err;
    EXPECT_NE(out.find("format tag 0x0011 (IMA ADPCM)"), std::string::npos) << out;
    EXPECT_NE(out.find("rate 11025 Hz, 1 channel(s), block align 256, 4 bits"), std::string::npos) << out;
    EXPECT_NE(out.find("data 512 bytes"), std::string::npos) << out;
    EXPECT_NE(out.find("16 bits: 2020 bytes"), std::string::npos) << out;

    Bytes damaged = ImaWave();
    damaged[48 + 2] = 89;  // the first block's step index, beyond the table
    EXPECT_EQ(Tool({"info", dir.write("bad.wav", damaged)}, &out, &err), 1);
    EXPECT_NE(err.find("refuses"), std::string::npos) << err;

    WriteArchive(dir, "03", {{"s0001.wav", ImaWave()}});
    EXPECT_EQ(Tool({"info", dir.file("03"), "s0002.wav"}, &out, &err), 1);
    EXPECT_NE(err.find("no such entry"), std::string::npos) << err;
    EXPECT_EQ(Tool({"play"}, &out, &err), 1);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

}  // namespace
