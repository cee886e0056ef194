// Archive files: reading well-formed and malformed archives, lookups and reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "archive/ArchiveMessages.h"
#include "tests/support/AllocationTracker.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RawArchive.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<BYTE>;
using tessel::test::AllocationWatch;
using tessel::test::MessageBoxRecorder;
using tessel::test::PutU32;
using tessel::test::RawArchive;
using tessel::test::TempDir;

// Returns n bytes counting up from first, wrapping to 0 after 255. As the values follow the
// position, a wrong start shows in the content: eight bytes read from offset 8 of Iota(16) must
// equal Iota(8, 8).
Bytes Iota(size_t n, BYTE first = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(first + i);
    return b;
}

class ArcFileTest : public ::testing::Test {
protected:
    // The name is the same on each call, so a test that writes several archives works with one
    // path.
    std::string Write(const Bytes& bytes) { return dir.write("00", bytes); }

    TempDir dir;
    // Lets a test tell a failure that was reported to the user from a silent one.
    MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(ArcFileTest, WellFormedArchives) {
    const std::string name30 = "abcdefghijklmnopqrstuvwxyz.gps";  // 30 bytes, no NUL
    struct Lookup {
        const char* name;
        // The expected result of Find: 1 for a hit, 0 when the directory has no such name, -1 when
        // there are no entries to search.
        int found;
        // Compared only for a hit.
        DWORD offset, size;
    };
    struct Case {
        const char* title;
        RawArchive archive;
        std::vector<Lookup> lookups;
    };
    std::vector<Case> cases;
    {
        Case c{"names differing in case: the first wins", {}, {}};
        // The two equal names have different offsets and sizes, so the result shows which of them
        // was taken. "other" starts right at the end of the 10 data bytes and is empty, yet it
        // must still be found.
        c.archive.entries = {{"Start.acd", 0, 4}, {"START.ACD", 4, 6}, {"other", 10, 0}};
        c.archive.data = Iota(10);
        c.lookups = {{"start.acd", 1, 0, 4}, {"START.acd", 1, 0, 4}, {"other", 1, 10, 0}, {"start", 0, 0, 0}};
        cases.push_back(c);
    }
    {
        Case c{"30-byte name without NUL", {}, {}};
        c.archive.entries = {{name30, 0, 3}};
        c.archive.data = Iota(3);
        // The last name is the stored one without its final letter: 29 matching bytes are not
        // enough for a hit.
        c.lookups = {{name30.c_str(), 1, 0, 3}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.GPS", 1, 0, 3}, {"abcdefghijklmnopqrstuvwxyz.gp", 0, 0, 0}};
        cases.push_back(c);
    }
    {
        // The trail byte 0x41 of a double-byte character is not a letter to be lowered.
        Case c{"double-byte names", {}, {}};
        c.archive.entries = {{"\x83\x41.wav", 0, 1}};
        c.archive.data = Iota(1);
        // 0x41 and 0x61 are "A" and "a" when taken as single bytes, so folding case byte by byte
        // would wrongly match the second name. The extension is still compared without regard to
        // case.
        c.lookups = {{"\x83\x41.WAV", 1, 0, 1}, {"\x83\x61.wav", 0, 0, 0}};
        cases.push_back(c);
    }
    {
        Case c{"count 0", {}, {}};
        c.lookups = {{"anything", -1, 0, 0}};
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CArcFile arc;
        ASSERT_TRUE(arc.Open(Write(c.archive.build()).c_str()));
        EXPECT_EQ(arc.GetEntryCount(), static_cast<int>(c.archive.entries.size()));
        for (const auto& l : c.lookups) {
            SCOPED_TRACE(l.name);
            // No expected row contains 99, so a Find that reports a hit without setting both
            // values fails the test.
            DWORD offset = 99, size = 99;
            EXPECT_EQ(arc.Find(l.name, offset, size), l.found);
            if (l.found == 1) {
                EXPECT_EQ(offset, l.offset);
                EXPECT_EQ(size, l.size);
            }
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArcFileTest, MalformedArchivesAreRejected) {
    struct Case {
        const char* title;
        std::function<Bytes()> bytes;
    };
    // Starts from a valid archive of two entries and lets f spoil its header and packed directory,
    // so each case differs from a good file in one respect. The cases patch the header at 8 for
    // the entry count, at 16 for the packed directory size and at 20 for the unpacked size.
    auto damaged = [](std::function<void(Bytes&, Bytes&)> f) {
        return [f] {
            RawArchive a;
            a.entries = {{"a.gps", 0, 8}, {"b.gps", 8, 8}};
            a.data = Iota(16);
            a.damage = f;
            return a.build();
        };
    };
    // Copies all eight bytes of the magic; a string copy would stop at the first NUL and lose what
    // the cases differ in.
    auto withMagic = [](const char* magic) {
        return [magic] {
            RawArchive a;
            std::memcpy(a.magic, magic, 8);
            return a.build();
        };
    };
    // With two entries the directory needs 2 x 38 = 76 bytes, so an unpacked size of 75 is the
    // largest that is too small. A count of 0x80000001 would turn negative in an int.
    const Case cases[] = {
        {"bad magic", withMagic("arb\0\0\0\0\0")},
        {"a letter between the magic and its NUL", withMagic("arcs\0\0\0\0")},
        {"magic without any NUL", withMagic("arcarcar")},
        {"empty file", [] { return Bytes{}; }},
        {"header cut after the magic", [] { return Bytes{'a', 'r', 'c', 0, 0, 0, 0, 0, 1, 0}; }},
        {"unpacked size below count x 38", damaged([](Bytes& h, Bytes&) { PutU32(h, 20, 75); })},
        {"directory unpacks short", damaged([](Bytes& h, Bytes& d) {
             // The header's packed size is lowered together with the data, so the sizes still
             // agree and the fault appears only when unpacking delivers too few bytes.
             d.resize(d.size() - 3);
             PutU32(h, 16, static_cast<DWORD>(d.size()));
         })},
        {"packed size beyond the file", damaged([](Bytes& h, Bytes&) { PutU32(h, 16, 0x7FFFFFFF); })},
        {"huge count", damaged([](Bytes& h, Bytes&) {
             // 0x01000000 x 38 is 637534208, which the claimed unpacked size of 0xFFFFFFFF covers.
             // Comparing these two numbers is therefore not enough to refuse the archive.
             PutU32(h, 8, 0x01000000);
             PutU32(h, 20, 0xFFFFFFFF);
         })},
        {"count above int range", damaged([](Bytes& h, Bytes&) { PutU32(h, 8, 0x80000001u); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The recorder lives as long as the test, so it is emptied here to count the boxes of this
        // case alone.
        boxes.boxes.clear();
        const std::string path = Write(c.bytes());
        CArcFile arc;
        {
            // Every size is checked against the file before anything is allocated for it.
            AllocationWatch watch;
            EXPECT_FALSE(arc.Open(path.c_str()));
            // 64 KiB leaves room for small working buffers but is far below what the claimed sizes
            // would ask for.
            EXPECT_LT(watch.largest(), size_t{1} << 16);
        }
        // Stops the test on a mismatch, because the next lines index the first box.
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], kMsgArcBadFormat);
        EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
        EXPECT_FALSE(arc.IsOpen());
        EXPECT_EQ(arc.GetEntryCount(), 0);
        // After a refusal the object answers like one that was never opened: no entries, and -1
        // from a read.
        std::vector<BYTE> out;
        EXPECT_EQ(arc.ReadAlloc("a.gps", out, CArcFile::kMaxEntrySize), -1);
    }
}

// A truncated archive opens: only the entries past its end read short, with the bytes the file
// delivered, and only those are allocated however large the entry or the count claims to be.
TEST_F(ArcFileTest, EntriesPastTheEndOfTheFileReadShort) {
    RawArchive a;
    // The data is 16 bytes long. "b.gps" ends at 17, one byte too far. The end of "c.gps",
    // 0xFFFFFFF0 + 0x20, wraps to 16 in 32 bits and would then seem to lie inside the data.
    // "huge.gps" has 16 - 4 = 12 bytes to give.
    a.entries = {{"a.gps", 0, 8}, {"b.gps", 8, 9}, {"c.gps", 0xFFFFFFF0u, 0x20}, {"huge.gps", 4, 0x7FFFFFF0}};
    a.data = Iota(16);
    CArcFile arc;
    ASSERT_TRUE(arc.Open(Write(a.build()).c_str()));
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(arc.GetEntryCount(), 4);
    struct Case {
        const char* name;
        int count;
        int read;
        Bytes bytes;
    };
    // A count of 0 reads the whole entry; another count takes the place of the entry's size. That
    // is why "a.gps" gives 8 bytes in the first row and all 16 in the fifth.
    const Case cases[] = {
        {"a.gps", 0, 8, Iota(8)},
        {"b.gps", 0, 8, Iota(8, 8)},
        {"c.gps", 0, 0, {}},
        {"huge.gps", 0, 12, Iota(12, 4)},
        {"a.gps", 0x7FFFFFF0, 16, Iota(16)},
        {"c.gps", 0x7FFFFFF0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " count " + std::to_string(c.count));
        std::vector<BYTE> out;
        AllocationWatch watch;
        EXPECT_EQ(arc.ReadAlloc(c.name, out, CArcFile::kMaxEntrySize, c.count), c.read);
        EXPECT_EQ(out, c.bytes);
        EXPECT_LT(watch.largest(), size_t{1} << 16);
    }
}

// An entry larger than its reader takes is refused before a byte of it is read or allocated, in a
// sparse file too, which holds whatever size it claims (three entries of 2 GiB - 1 at one offset);
// a count reads nothing of it either.
TEST_F(ArcFileTest, EntriesLargerThanTheirReaderTakesAreNotRead) {
    RawArchive a;
    a.entries = {{"a.gps", 0, 0x7FFFFFFF}, {"b.gps", 0, 0x7FFFFFFF}, {"c.gps", 0, 0x7FFFFFFF}, {"small.gps", 0, 16}};
    a.data = Iota(16);
    const std::string path = Write(a.build());
    // Grows the file to 2 GiB + 4096 bytes, so the large entries lie wholly inside it, behind the
    // header and directory. The end of the file can then no longer shorten a read, and only the
    // reader's limit is left to refuse it. The shift is done in 64 bits because 1 << 31 does not
    // fit an int.
    ASSERT_EQ(::truncate(path.c_str(), (1ll << 31) + 4096), 0);
    CArcFile arc;
    ASSERT_TRUE(arc.Open(path.c_str()));
    struct Case {
        const char* name;
        DWORD max;
        int count;
        int read;
        Bytes bytes;
    };
    // The limit is inclusive: 16 bytes pass a limit of 16 and fail one of 15, and "b.gps" exceeds
    // its limit by a single byte. The limit is held against the entry's size even when the count
    // is small, as with 41. A refused entry reads as 0, not as the -1 of a missing one.
    const Case cases[] = {
        {"a.gps", 1 << 20, 0, 0, {}},
        {"b.gps", 0x7FFFFFFE, 0, 0, {}},
        {"c.gps", 1 << 20, 41, 0, {}},
        {"small.gps", 16, 0, 16, Iota(16)},
        {"small.gps", 15, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.max) + " count " + std::to_string(c.count));
        std::vector<BYTE> out;
        AllocationWatch watch;
        EXPECT_EQ(arc.ReadAlloc(c.name, out, c.max, c.count), c.read);
        EXPECT_EQ(out, c.bytes);
        EXPECT_LT(watch.largest(), size_t{1} << 16);
    }
}

TEST_F(ArcFileTest, MissingFileFailsSilently) {
    CArcFile arc;
    EXPECT_FALSE(arc.Open(dir.file("nothing-here").c_str()));
    EXPECT_TRUE(boxes.boxes.empty());
    DWORD offset, size;
    EXPECT_EQ(arc.Find("a", offset, size), -1);
    // Filled beforehand to show that a failed read also empties the caller's vector.
    std::vector<BYTE> out{1, 2};
    EXPECT_EQ(arc.ReadAlloc("a", out, CArcFile::kMaxEntrySize), -1);
    EXPECT_TRUE(out.empty());
}

TEST_F(ArcFileTest, Reads) {
    // Written by our own writer: entries one after another behind the packed directory.
    std::vector<ArcWriteEntry> entries = {
        {"first.bin", Iota(50, 0)}, {"second.bin", Iota(30, 100)}, {"empty.bin", {}}};
    CArcFile arc;
    ASSERT_TRUE(arc.Open(Write(BuildArchive(entries)).c_str()));
    ASSERT_EQ(arc.GetEntryCount(), 3);
    EXPECT_EQ(arc.GetEntry(1).strName, "second.bin");
    EXPECT_EQ(arc.GetSize("SECOND.BIN"), 30);
    // GetSize answers 0 for a missing name, the same as for an empty entry; only Find and
    // ReadAlloc tell the two apart.
    EXPECT_EQ(arc.GetSize("third.bin"), 0);

    std::vector<BYTE> out;
    EXPECT_EQ(arc.ReadAlloc("second.bin", out, CArcFile::kMaxEntrySize), 30);
    EXPECT_EQ(out, Iota(30, 100));
    // A count reads from the entry's start, also past its end.
    EXPECT_EQ(arc.ReadAlloc("first.bin", out, CArcFile::kMaxEntrySize, 41), 41);
    EXPECT_EQ(out, Iota(41, 0));
    // The 50 bytes of "first.bin" are followed by the first 10 of "second.bin", whose values start
    // at 100.
    EXPECT_EQ(arc.ReadAlloc("first.bin", out, CArcFile::kMaxEntrySize, 60), 60);
    Bytes expected = Iota(50, 0);
    Bytes tail = Iota(10, 100);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(out, expected);
    // Past the end of the file: the bytes the file delivered.
    EXPECT_EQ(arc.ReadAlloc("second.bin", out, CArcFile::kMaxEntrySize, 40), 30);
    EXPECT_EQ(out, Iota(30, 100));
    EXPECT_EQ(arc.ReadAlloc("empty.bin", out, CArcFile::kMaxEntrySize), 0);
    // The vector still held 30 bytes from the read before, so an empty entry has to clear it.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(arc.ReadAlloc("missing", out, CArcFile::kMaxEntrySize), -1);

    BYTE buffer[20] = {};
    // Read stops at the size of the buffer: 20 of the 30 bytes arrive, the last being 100 + 19 =
    // 119.
    EXPECT_EQ(arc.Read("second.bin", buffer, sizeof buffer), 20);
    EXPECT_EQ(buffer[19], 119);
    // Read reports a missing entry as 0, where ReadAlloc reports -1.
    EXPECT_EQ(arc.Read("missing", buffer, sizeof buffer), 0);

    // Reopening replaces the directory; closing empties it.
    ASSERT_TRUE(arc.Open(Write(BuildArchive({{"only", {7}}})).c_str()));
    EXPECT_EQ(arc.GetEntryCount(), 1);
    EXPECT_EQ(arc.GetSize("first.bin"), 0);
    arc.Close();
    // Closing an archive that is already closed must do no harm.
    arc.Close();
    EXPECT_EQ(arc.ReadAlloc("only", out, CArcFile::kMaxEntrySize), -1);
}

TEST(ArcWriter, RejectsBadNames) {
    // The second name has 31 characters, one more than an entry can hold.
    for (const char* name : {"", "0123456789012345678901234567890"}) {
        EXPECT_THROW(BuildArchive({{name, {}}}), std::invalid_argument) << name;
    }
    // The explicit length carries the NUL into the name; built from the plain literal, the name
    // would end after "a" and be valid.
    EXPECT_THROW(BuildArchive({{CString("a\0b", 3), {}}}), std::invalid_argument);
}

TEST(ArcFileLookup, FirstMatchAmongManyEntries) {
    // Enough entries that the directory packs with pairs; the index keeps the first of equals.
    std::vector<ArcWriteEntry> entries;
    // The numbers 0 to 999 occur twice, at i and i + 2000, and 1000 to 1999 once. The copies hold
    // different bytes: for image 0 the first holds 0 and the second 2000 % 251 = 243, so finding
    // the later one fails the test.
    for (int i = 0; i < 3000; ++i) entries.push_back({CString::Formatted("img%04d.gps", i % 2000), {static_cast<BYTE>(i % 251)}});
    TempDir dir;
    CArcFile arc;
    ASSERT_TRUE(arc.Open(dir.write("00", BuildArchive(entries)).c_str()));
    for (int i : {0, 999, 1500, 1999}) {
        std::vector<BYTE> out;
        ASSERT_EQ(arc.ReadAlloc(CString::Formatted("IMG%04d.GPS", i), out, CArcFile::kMaxEntrySize), 1);
        EXPECT_EQ(out[0], static_cast<BYTE>(i % 251));
    }
}
