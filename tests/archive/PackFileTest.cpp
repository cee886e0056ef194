// Pack files: both kinds, wrong kinds, short files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveMessages.h"
#include "archive/PackFile.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lays out one length byte, the kind word, three 32-bit numbers and the payload, so "K-ZUL APK"
// gives a header of 1 + 9 + 12 = 22 bytes. The size is passed apart from the payload so that a
// case can state a length the file does not hold.
Bytes Pack(const std::string& kind, DWORD size, const Bytes& payload) {
    Bytes b;
    b.push_back(static_cast<BYTE>(kind.size()));
    for (char ch : kind) b.push_back(static_cast<BYTE>(ch));
    // Low byte first: a size of 3 becomes 03 00 00 00. The fixed numbers on either side differ
    // from the sizes used, so a loader that took its length from the wrong one would not cut {5,
    // 6, 7} down to {5}.
    for (DWORD v : {0x11111111u, size, 0x22222222u})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
    for (BYTE x : payload) b.push_back(x);
    return b;
}

}  // namespace

TEST(PackFile, Loads) {
    struct Case {
        const char* title;
        Bytes file;
        Bytes payload;
    };
    const Case cases[] = {
        {"APK", Pack("K-ZUL APK", 3, {1, 2, 3}), {1, 2, 3}},
        {"GPK", Pack("K-ZUL GPK", 3, {1, 2, 3}), {1, 2, 3}},
        {"empty payload", Pack("K-ZUL GPK", 0, {}), {}},
        {"payload shorter than stated", Pack("K-ZUL APK", 0xFFFFFFF0u, {9, 8}), {9, 8}},
        {"bytes after the payload", Pack("K-ZUL APK", 1, {5, 6, 7}), {5}},
    };
    tessel::test::TempDir dir;
    tessel::test::MessageBoxRecorder boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto payload = LoadPackFile(dir.write("p.pak", c.file).c_str());
        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(*payload, c.payload);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(PackFile, Rejects) {
    Bytes full = Pack("K-ZUL APK", 4, {1, 2, 3, 4});
    struct Case {
        const char* title;
        Bytes file;
    };
    // The cut at 5 leaves the length byte and four of the nine letters; the cut at 17 leaves the
    // whole kind word and 7 of the 12 number bytes.
    const Case cases[] = {
        {"other kind", Pack("K-ZUL BPK", 1, {1})},
        {"kind in other case", Pack("k-zul apk", 1, {1})},
        {"empty file", {}},
        {"cut inside the kind word", Bytes(full.begin(), full.begin() + 5)},
        {"cut inside the numbers", Bytes(full.begin(), full.begin() + 17)},
    };
    tessel::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A new recorder for each case, so that the comparison demands exactly one box per
        // rejected file.
        tessel::test::MessageBoxRecorder boxes;
        EXPECT_FALSE(LoadPackFile(dir.write("p.pak", c.file).c_str()).has_value());
        EXPECT_EQ(boxes.texts(), std::vector<CString>{kMsgBadFileFormat});
    }

    tessel::test::MessageBoxRecorder boxes;
    std::string missing = dir.file("missing.pak");
    EXPECT_FALSE(LoadPackFile(missing.c_str()).has_value());
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kMsgFileNotFound) + missing.c_str()});
}
