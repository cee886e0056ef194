// The slot file around the stream: its header, lengths and packing read back by zlib directly,
// the first-line test, the files a load refuses, and the title and date of the header.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>

#include "save/Packing.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "tests/save/StreamCursor.h"

namespace tessel::test {
namespace {

std::vector<BYTE> SomeStream(size_t n = 5000) {
    std::vector<BYTE> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<BYTE>(i * 7 % 13);
    return s;
}

TEST(SlotFile, HeaderLengthsAndPackedStream) {
    const std::vector<BYTE> stream = SomeStream();
    const SlotSaveHeader header{"\x82\xa0\x82\xa8\x82\xa2\x82Q\x93\xfa\x96\xda", "2003/8/10 (\x93\xfa)  9:05"};
    const std::optional<std::vector<BYTE>> file = PackSlotFile(header, stream);
    ASSERT_TRUE(file);
    StreamCursor c(*file);
    EXPECT_EQ(c.Raw(4), "SAV\n");
    EXPECT_EQ(c.Str(), header.strTitle.str());
    EXPECT_EQ(c.Str(), header.strDate.str());
    EXPECT_EQ(c.Unsigned(4), stream.size());  // R first, then P
    const size_t p = c.Unsigned(4);
    ASSERT_EQ(file->size(), c.At() + p);
    std::vector<BYTE> unpacked(stream.size());
    uLongf n = static_cast<uLongf>(unpacked.size());
    ASSERT_EQ(uncompress(unpacked.data(), &n, file->data() + c.At(), static_cast<uLong>(p)), Z_OK);
    EXPECT_EQ(unpacked, stream);
    // The engine packs at zlib's default level.
    uLongf expected = compressBound(static_cast<uLong>(stream.size()));
    std::vector<BYTE> reference(expected);
    compress2(reference.data(), &expected, stream.data(), static_cast<uLong>(stream.size()), Z_DEFAULT_COMPRESSION);
    EXPECT_EQ(p, expected);

    const SlotUnpacked back = UnpackSlotFile(*file);
    ASSERT_EQ(back.status, SlotUnpackStatus::ok);
    EXPECT_EQ(back.stream, stream);
    EXPECT_EQ(back.header.strTitle, header.strTitle);
    EXPECT_EQ(back.header.strDate, header.strDate);
}

TEST(SlotFile, FirstLineMustReadSav) {
    struct Case {
        std::string start;
        SlotHeaderStatus status;
    } cases[] = {
        {std::string("SAV\n\x01" "A\x01" "B", 9), SlotHeaderStatus::ok},
        {std::string("SAV\r\n\x01" "A\x01" "B", 10), SlotHeaderStatus::ok},  // a carriage return before the line feed
        {std::string("SAVE\n\x01" "A\x01" "B", 10), SlotHeaderStatus::notSlot},
        {std::string("sav\n\x01" "A\x01" "B", 9), SlotHeaderStatus::notSlot},
        {"SAV", SlotHeaderStatus::cut},  // a line without its feed, and nothing after it
        {"SAV\n\x05" "AB", SlotHeaderStatus::cut},
        {"", SlotHeaderStatus::notSlot},
        {std::string(kMaxSlotHeaderBytes + 10, 'S'), SlotHeaderStatus::notSlot},
    };
    for (const Case& c : cases) {
        const SlotHeaderRead r = ReadSlotHeader(reinterpret_cast<const BYTE*>(c.start.data()), c.start.size());
        EXPECT_EQ(r.status, c.status) << c.start.substr(0, 12);
    }
    // The pages read past the first line without looking at it.
    const std::string other = std::string("XYZ\n\x01" "A\x01" "B", 9);
    const SlotHeaderRead r = ReadSlotHeader(reinterpret_cast<const BYTE*>(other.data()), other.size(), false);
    EXPECT_EQ(r.status, SlotHeaderStatus::ok);
    EXPECT_EQ(r.header.strTitle, "A");
    EXPECT_EQ(r.nEnd, 8u);
}

TEST(SlotFile, RefusesWhatDoesNotHoldItsStream) {
    const std::vector<BYTE> good = *PackSlotFile(SlotSaveHeader{"t", "d"}, SomeStream());
    const size_t lengths = 4 + 2 + 2;
    auto withR = [&](DWORD r) {
        std::vector<BYTE> b = good;
        for (int i = 0; i < 4; ++i) b[lengths + i] = static_cast<BYTE>(r >> (8 * i));
        return b;
    };
    const DWORD p = good[lengths + 4] | good[lengths + 5] << 8;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        SlotUnpackStatus status;
    } cases[] = {
        {"bad tag", [&] { auto b = good; b[2] = 'X'; return b; }(), SlotUnpackStatus::notSlot},
        {"header only", std::vector<BYTE>(good.begin(), good.begin() + lengths), SlotUnpackStatus::badFormat},
        {"lengths cut", std::vector<BYTE>(good.begin(), good.begin() + lengths + 6), SlotUnpackStatus::badFormat},
        {"P past the end", std::vector<BYTE>(good.begin(), good.end() - 1), SlotUnpackStatus::badFormat},
        {"R too small", withR(4999), SlotUnpackStatus::uncompressFailed},
        {"R too large", withR(5001), SlotUnpackStatus::badFormat},
        {"R beyond what P holds", withR(p * 1032 + 1), SlotUnpackStatus::badFormat},
        {"R 0", withR(0), SlotUnpackStatus::badFormat},
        {"packed data damaged", [&] { auto b = good; b[lengths + 8 + 3] ^= 0x55; return b; }(),
         SlotUnpackStatus::uncompressFailed},
    };
    for (const Case& c : cases) {
        const SlotUnpacked u = UnpackSlotFile(c.bytes);
        EXPECT_EQ(u.status, c.status) << c.name;
        EXPECT_TRUE(u.stream.empty()) << c.name;
    }
    EXPECT_EQ(MaxUnpackedSize(10), 10320u);
    EXPECT_EQ(MaxUnpackedSize(1u << 30), kMaxUnpackedBytes);
}

TEST(SaveTitle, CharacterThenDay) {
    EXPECT_EQ(MakeSaveTitle(0, 1), "\x82\xa0\x82\xa8\x82\xa2\x82P\x93\xfa\x96\xda");  // あおい１日目
    EXPECT_EQ(MakeSaveTitle(3, 7), "\x82\xdd\x82\xa8\x82V\x93\xfa\x96\xda");          // みお７日目
    EXPECT_EQ(MakeSaveTitle(9, 2), "\x82Q\x93\xfa\x96\xda");                          // ２日目 alone
    EXPECT_EQ(MakeSaveTitle(1, 0), "\x82\xea\x82\xf1");
    EXPECT_EQ(MakeSaveTitle(-1, 8), "");
    EXPECT_EQ(MakeSaveTitle(9, 0), "");
}

TEST(SaveTitle, WeekdaysAndTheDateForm) {
    const char* const days[] = {"Err", "\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85", "\x96\xd8", "\x8b\xe0", "\x93y", "Err"};
    for (int d = 0; d <= 8; ++d) EXPECT_EQ(WeekdayName(d), days[d]) << d;
    EXPECT_EQ(WeekdayName(-5), "Err");

    std::tm t{};
    t.tm_year = 2003 - 1900;
    t.tm_mon = 7;
    t.tm_mday = 10;
    t.tm_wday = 0;
    t.tm_hour = 9;
    t.tm_min = 5;
    EXPECT_EQ(FormatSaveDate(t), "2003/8/10 (\x93\xfa)  9:05");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_wday = 3;
    t.tm_hour = 23;
    t.tm_min = 59;
    EXPECT_EQ(FormatSaveDate(t), "2003/12/31 (\x90\x85)  23:59");
    t.tm_wday = 7;  // no such weekday
    EXPECT_EQ(FormatSaveDate(t), "2003/12/31 (Err)  23:59");
}

// The date is local time: the same moment reads differently in two time zones.
TEST(SaveTitle, DateFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    const std::time_t moment = 1060474200;  // 2003-08-10 00:10 UTC, a Sunday
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(SaveDateAt(moment), "2003/8/10 (\x93\xfa)  0:10");
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(SaveDateAt(moment), "2003/8/10 (\x93\xfa)  9:10");
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(SaveDateAt(moment), "2003/8/9 (\x93y)  19:10");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace tessel::test
