// The sound tool's commands on files and archive entries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/audio/DSound.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/AllocationTracker.h"
#include "tests/support/FifoWait.h"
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
    EXPECT_EQ(Tool({"play"}, &out, &err), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

// A "data" chunk stating more than the file holds: only the bytes present are read and decoded,
// and info tells the length the engine plays (silence after those bytes) or that the engine
// cannot make a buffer that long.
TEST(SoundTool, ADataSizePastTheFileReadsOnlyWhatTheFileHolds) {
    TempDir dir;
    const Bytes samples = Counting(1000);
    Bytes ima = ImaWave();
    WriteLE32(&ima[ima.size() - 512 - 4], 1u << 20);  // the data chunk's size field
    struct Case {
        const char* title;
        Bytes file;
        size_t decoded;
        const char* data;
        const char* plays;
    };
    const Case cases[] = {
        {"PCM", Wave({Fmt(MakePcmFormat(22050, 16, 1)), {"data", samples, 1 << 20}}), 1000,
         "data 1048576 bytes stated, 1000 in the file", "16 bits: 1048576 bytes, silence after the first 1000"},
        {"IMA ADPCM", ima, 2 * 1010, "data 1048576 bytes stated, 512 in the file",
         "16 bits: 4136960 bytes, silence after the first 2020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string in = dir.write("long.wav", c.file), outPath = dir.file("out.wav");
        std::string out, err;
        {
            AllocationWatch watch;
            ASSERT_EQ(Tool({"decode", in, outPath}, &out, &err), 0) << err;
            EXPECT_LT(watch.largest(), size_t{256} << 10);
        }
        const Bytes written = readFileBytes(outPath);
        ASSERT_EQ(written.size(), 44 + c.decoded);
        EXPECT_EQ(ReadLE32(&written[40]), c.decoded);
        if (c.decoded == samples.size()) {
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), written.begin() + 44));
        }

        ASSERT_EQ(Tool({"info", in}, &out, &err), 0) << err;
        EXPECT_NE(out.find(c.data), std::string::npos) << out;
        EXPECT_NE(out.find(c.plays), std::string::npos) << out;
    }

    // Past the largest sound buffer the engine plays nothing: info says so and fails.
    const std::string huge = dir.write("huge.wav", Wave({Fmt(MakePcmFormat(22050, 16, 1)), {"data", samples, 0xFFFFFFF0}}));
    std::string out, err;
    EXPECT_EQ(Tool({"info", huge}, &out, &err), 1);
    EXPECT_NE(out.find("data 4294967280 bytes stated, 1000 in the file"), std::string::npos) << out;
    EXPECT_EQ(out.find("plays as"), std::string::npos) << out;
    EXPECT_NE(err.find("the engine refuses this sound (4294967280 bytes of PCM"), std::string::npos) << err;
}

// What cannot be read as a file says so, at once, with a non-zero status.
TEST(SoundTool, AnInputThatCannotBeReadFails) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"folder", "it is a folder"}, {"fifo", "not a regular file"}, {"missing", "No such file or directory"}};
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        int rc = 0;
        std::string err;
        ASSERT_TRUE(ReturnsWithoutWaitingOnFifo(path, [&] { rc = Tool({"info", path}, nullptr, &err); }));
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(err, "tessel-soundtool: cannot read " + path + ": " + why + "\n");
    }
}

}  // namespace
