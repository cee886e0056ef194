#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TempDir.h"
#include "tools/gpstool/GpsTool.h"

using namespace tessel::test;

TEST(GpsTool, PngToGpsAndBack) {
    TempDir dir;
    const std::string png = dir.file("in.png");
    const std::string cmd = "convert -size 7x4 xc:'rgb(0,128,255)' -fill 'rgb(9,8,7)' -draw 'point 6,3' '" + png + "'";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick not available";
    std::string error;
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        ASSERT_GE(EncodeGps(png, dir.file("a.gps"), bits, 3, 4, &error), 0) << error;
        ASSERT_TRUE(DecodeGps(dir.file("a.gps"), dir.file("out.png"), &error)) << error;
        CDibImage back;
        ASSERT_TRUE(ReadPicture(dir.file("out.png"), 24, back, &error)) << error;
        EXPECT_EQ(back.GetWidth(), 7);
        const COLORREF corner = bits == 16 ? RGB(8, 8, 0) : RGB(9, 8, 7);
        const COLORREF fill = bits == 16 ? RGB(0, 128, 248) : RGB(0, 128, 255);
        EXPECT_EQ(back.GetPixel(6, 3), corner);
        EXPECT_EQ(back.GetPixel(0, 0), fill);
    }
    EXPECT_FALSE(DecodeGps(png, dir.file("x.png"), &error));
    EXPECT_EQ(error, png + ": not a GPS image");
    EXPECT_LT(EncodeGps(dir.file("missing.png"), dir.file("b.gps"), 24, 0, 0, &error), 0);
}
