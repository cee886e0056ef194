// The system file's record: head, filler and the packed list at its end, read back by zlib
// directly, and the files its readers refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include "save/SystemSaveFile.h"
#include "tests/save/StreamCursor.h"

namespace tessel::test {
namespace {

DWORD U32(const std::vector<BYTE>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24; }

// The list at the end of a record, unpacked by zlib and read from the layout.
std::vector<std::string> ListOf(const std::vector<BYTE>& record) {
    const DWORD p = U32(record, 0), r = U32(record, 4);
    std::vector<BYTE> list(r);
    uLongf n = r;
    EXPECT_EQ(uncompress(list.data(), &n, record.data() + record.size() - p, p), Z_OK);
    EXPECT_EQ(n, r);
    StreamCursor c(list);
    std::vector<std::string> names(c.Count());
    for (std::string& s : names) s = c.Str();
    EXPECT_TRUE(c.AtEnd());
    return names;
}

TEST(SystemSaveFile, EmptyListRecord) {
    const std::vector<BYTE> record = *BuildSystemSave({}, 1230);
    ASSERT_EQ(record.size(), kSystemSaveBytes);
    EXPECT_EQ(U32(record, 0), 10u);  // P
    EXPECT_EQ(U32(record, 4), 2u);   // R: the count 0 alone
    EXPECT_EQ(static_cast<INT32>(U32(record, 8)), 1230);
    for (size_t i = 12; i < 24990; ++i) ASSERT_EQ(record[i], 0x80) << i;
    EXPECT_NE(record[24990], 0x80);  // zlib's header starts the last ten bytes
    EXPECT_TRUE(ListOf(record).empty());
    EXPECT_EQ(StoredSystemT(record.data(), record.size()), 1230);
}

TEST(SystemSaveFile, NamesInOrderEachOnceAtTheRecordsEnd) {
    const std::vector<BYTE> record = *BuildSystemSave({"bg01", "chara02", "bg01", "BG01", "chara02"}, -5);
    ASSERT_EQ(record.size(), kSystemSaveBytes);
    const DWORD p = U32(record, 0);
    for (size_t i = 12; i < kSystemSaveBytes - p; ++i) ASSERT_EQ(record[i], 0x80) << i;
    EXPECT_EQ(ListOf(record), (std::vector<std::string>{"bg01", "chara02", "BG01"}));
    EXPECT_EQ(StoredSystemT(record.data(), record.size()), -5);
    const auto back = ReadSystemSaveList(record.data(), record.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<CString>{"bg01", "chara02", "BG01"}));
}

// A list that packs to more than the record holds beside its head makes a longer file, read
// alike; nothing is written outside it.
TEST(SystemSaveFile, LongListMakesALongerFile) {
    std::vector<CString> names;
    unsigned seed = 1;
    for (int i = 0; i < 4000; ++i) {
        std::string n;
        for (int k = 0; k < 12; ++k) n += static_cast<char>('a' + (seed = seed * 1103515245 + 12345) % 26);
        names.push_back(n.c_str());
    }
    const std::vector<BYTE> record = *BuildSystemSave(names, 7);
    const DWORD p = U32(record, 0);
    ASSERT_GT(p, kSystemSaveBytes - 12);
    EXPECT_EQ(record.size(), 12 + p);
    const auto back = ReadSystemSaveList(record.data(), record.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, names);
}

TEST(SystemSaveFile, RefusesBrokenRecords) {
    const std::vector<BYTE> good = *BuildSystemSave({"bg01", "bg02"}, 1);
    auto withU32 = [&](size_t at, DWORD v) {
        std::vector<BYTE> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
        return b;
    };
    const DWORD p = U32(good, 0), r = U32(good, 4);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"shorter than its head", std::vector<BYTE>(good.begin(), good.begin() + 11)},
        {"P past the file", withU32(0, kSystemSaveBytes)},
        {"P into the head", withU32(0, kSystemSaveBytes - 11)},
        {"R beyond what P holds", withU32(4, p * 1032 + 1)},
        {"R too small", withU32(4, r - 1)},
        {"R too large", withU32(4, r + 1)},
        {"the list ends early", [&] {
             // A count of three names over a list of two, packed as the engine packs.
             std::vector<BYTE> list = {3, 0, 4, 'b', 'g', '0', '1'};
             uLongf n = compressBound(static_cast<uLong>(list.size()));
             std::vector<BYTE> packed(n);
             compress(packed.data(), &n, list.data(), static_cast<uLong>(list.size()));
             std::vector<BYTE> b(kSystemSaveBytes, 0x80);
             std::copy(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n), b.end() - static_cast<std::ptrdiff_t>(n));
             for (int i = 0; i < 4; ++i) {
                 b[i] = static_cast<BYTE>(n >> (8 * i));
                 b[4 + i] = static_cast<BYTE>(list.size() >> (8 * i));
             }
             return b;
         }()},
    };
    for (const Case& c : cases) EXPECT_FALSE(ReadSystemSaveList(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_EQ(StoredSystemT(good.data(), 11), 0);
    EXPECT_EQ(StoredSystemT(good.data(), 12), 1);
}

}  // namespace
}  // namespace tessel::test
