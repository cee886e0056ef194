/*
 * Takes a text description through the tool's whole path: ParseAsqDescription fills a layout,
 * BuildAsq turns it into file bytes and DumpAsq prints those as text. Refusals must name the line
 * at fault.
 */
#include <gtest/gtest.h>

#include "tools/asqtool/AsqWriter.h"

TEST(AsqTool, DescriptionBuildsWhatDumpReads) {
    AsqLayout layout;
    std::string error;
    // The loop line stands before the frames it refers to, so its range can be checked only once
    // the whole text is read.
    ASSERT_TRUE(ParseAsqDescription("# blink\nloop 1\nframe 0 0 10 20 1 2 3\n\nframe 10 0 20 20 -4 5 60  # slow\n",
                                    &layout, &error))
        << error;
    // This description names no sheet; the layout gets it separately.
    layout.strSheet = "eyes";
    std::string out;
    ASSERT_TRUE(DumpAsq(BuildAsq(layout), &out));
    EXPECT_EQ(out,
              "header size 32\nframes 2\nloop frame 1\nrecord size 32\nsheet \"eyes\"\n"
              "frame 0: rect 0 0 10 20 offset 1 2 duration 3 (50 ms)\n"
              "frame 1: rect 10 0 20 20 offset -4 5 duration 60 (1000 ms)\n");
}

TEST(AsqTool, RefusalsAreReported) {
    AsqLayout layout;
    std::string error;
    EXPECT_FALSE(ParseAsqDescription("frame 1 2 3\n", &layout, &error));
    EXPECT_EQ(error, "line 1: expected 'loop N' or 'frame L T R B DX DY T'");
    EXPECT_FALSE(ParseAsqDescription("loop 0\nspeed 3\n", &layout, &error));
    EXPECT_EQ(error.substr(0, 7), "line 2:");
    // A loop frame the engine's reader refuses is refused when the file is built.
    for (const char* text : {"loop 99\nframe 0 0 1 1 0 0 1\n", "frame 0 0 1 1 0 0 1\n\nloop -1\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseAsqDescription(text, &layout, &error));
    }
    // Left by the second text. The blank line counts, which makes the loop line number 3.
    EXPECT_EQ(error, "line 3: loop -1 is not one of the frames 0 to 0; the engine would refuse the file");
    ASSERT_TRUE(ParseAsqDescription("frame 0 0 1 1 0 0 1\nframe 0 0 1 1 0 0 1\nloop 1\n", &layout, &error)) << error;
    EXPECT_EQ(layout.nLoopFrame, 1);

    layout = AsqLayout{};
    layout.achMagic[0] = 'X';
    std::string out;
    EXPECT_FALSE(DumpAsq(BuildAsq(layout), &out));
    // The dump's output is the refusal message alone; the next call replaces it rather than adding
    // to it.
    EXPECT_EQ(out, "ASQファイルではありません\n");
    EXPECT_FALSE(DumpAsq({1, 2}, &out));
    EXPECT_EQ(out, "asqファイルのオープンに失敗\n");
}
