/*
 * Pins down the byte format and failure behaviour of CArchive by writing into memory, comparing
 * the raw bytes with expected ones and reading them back. stored() runs a writer and returns the
 * finished bytes, Loader opens such bytes as a load archive, and loadCause() reduces one read to
 * the exception cause it raised. The format tables spell their bytes out by hand, so a change made
 * to writer and reader alike still fails. The final test goes through a real file with a small
 * buffer.
 */
#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "tests/support/AllocationTracker.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<BYTE>;

// Runs fn on a store archive and returns what reached the memory file. The archive is closed and
// destroyed before Detach, so no bytes are still held in its buffer and it never outlives the
// contents of m.
template <typename Fn>
Bytes stored(Fn fn) {
    CMemFile m;
    {
        CArchive ar(&m, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return m.Detach();
}

// A load archive over a copy of bytes, kept alive with the archive.
struct Loader {
    explicit Loader(Bytes b) : bytes(std::move(b)), file(bytes.data(), static_cast<UINT>(bytes.size())), ar(&file, CArchive::load) {}
    // Members are built in declaration order: file points into the buffer of bytes, and ar points
    // at file. Reordering them would hand out pointers to objects that do not exist yet.
    Bytes bytes;
    CMemFile file;
    CArchive ar;
};

// Needs n to be no larger than all.size().
Bytes header(const Bytes& all, size_t n) { return Bytes(all.begin(), all.begin() + static_cast<long>(n)); }

TEST(CArchive, StringLengthForms) {
    struct Case { int length; Bytes head; };
    // The lengths sit on both sides of each switch of form: one byte up to 254, then 0xFF and 16
    // bits, then three 0xFF and 32 bits. 65534 already takes the long form, since FF FE FF is the
    // wide string marker. 70000 is 0x00011170, stored low byte first as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<size_t>(c.length), 'a');
        // A running alphabet exposes a shifted or lost byte that a row of equal letters would
        // hide.
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        Bytes out = stored([&](CArchive& ar) { ar << CString(text); });
        // Fatal on mismatch, because the slices below would otherwise run outside a short vector.
        ASSERT_EQ(out.size(), c.head.size() + text.size()) << c.length;
        EXPECT_EQ(header(out, c.head.size()), c.head) << c.length;
        EXPECT_EQ(std::string(out.begin() + static_cast<long>(c.head.size()), out.end()), text);

        Loader in(out);
        CString back;
        in.ar >> back;
        EXPECT_EQ(back.str(), text) << c.length;
    }
}

TEST(CArchive, CountForms) {
    struct Case { DWORD count; Bytes bytes; };
    // 0xFFFE is the largest count that fits in two bytes. 0xFFFF announces the 32-bit form, so the
    // count 0xFFFF itself has to be written that way too.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        Bytes out = stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(out, c.bytes) << c.count;
        Loader in(out);
        EXPECT_EQ(in.ar.ReadCount(), c.count);
    }
}

TEST(CArchive, NumbersAreLittleEndian) {
    Bytes out = stored([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<DWORD>(0x89ABCDEF)
           << static_cast<INT32>(-2) << static_cast<std::int16_t>(-3) << static_cast<std::int8_t>(-4) << 'c'
           << 1.5f << 1.5;
    });
    // Negative values are two's complement, so -2 becomes FE FF FF FF. The floating-point values
    // are their IEEE patterns, 0x3FC00000 for 1.5f and 0x3FF8000000000000 for 1.5, low byte first.
    const Bytes want = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFC, 'c',
                        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F};
    EXPECT_EQ(out, want);

    Loader in(out);
    BYTE b; WORD w; DWORD d; INT32 i; std::int16_t s; std::int8_t t; char c; float f; double x;
    in.ar >> b >> w >> d >> i >> s >> t >> c >> f >> x;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(t, -4);
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(x, 1.5);
}

// Returns none when the read succeeds, so a table row that expects a failure reports a plain
// mismatch. Exceptions of other types pass through to the test.
CArchiveException::Cause loadCause(Bytes bytes, void (*read)(CArchive&)) {
    Loader in(std::move(bytes));
    try {
        read(in.ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(CArchive, ReadingPastTheEndThrows) {
    struct Case { const char* name; Bytes bytes; void (*read)(CArchive&); CArchiveException::Cause cause; };
    // Each cut-short input promises more than it holds: the string claims 5 bytes and has 2, and
    // the 16-bit length has one byte of its two.
    const Case cases[] = {
        {"dword from 3 bytes", {1, 2, 3}, [](CArchive& ar) { DWORD d; ar >> d; }, CArchiveException::endOfFile},
        {"double from nothing", {}, [](CArchive& ar) { double d; ar >> d; }, CArchiveException::endOfFile},
        {"string cut short", {5, 'a', 'b'}, [](CArchive& ar) { CString s; ar >> s; }, CArchiveException::endOfFile},
        {"16-bit length cut short", {0xFF, 0x10}, [](CArchive& ar) { CString s; ar >> s; }, CArchiveException::endOfFile},
        {"count cut short", {0xFF, 0xFF, 1}, [](CArchive& ar) { (void)ar.ReadCount(); }, CArchiveException::endOfFile},
        {"wide string marker", {0xFF, 0xFE, 0xFF, 1, 'a', 0}, [](CArchive& ar) { CString s; ar >> s; }, CArchiveException::badSchema},
        {"write to a load archive", {}, [](CArchive& ar) { ar << static_cast<BYTE>(1); }, CArchiveException::readOnly},
    };
    for (const auto& c : cases) EXPECT_EQ(loadCause(c.bytes, c.read), c.cause) << c.name;

    // Loader only makes load archives, so reading from a store archive is tried separately.
    CMemFile m;
    CArchive store(&m, CArchive::store);
    BYTE b;
    EXPECT_THROW(store >> b, CArchiveException);
}

TEST(CArchive, CorruptHugeLengthAllocatesLittle) {
    // After the three 0xFF the length reads 0xFFFFFFF0, nearly 4 GiB, with only 100 bytes behind
    // it. The reader must reach the end of the file without first reserving the claimed size.
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF};
    bytes.resize(bytes.size() + 100, 'x');
    tessel::test::AllocationWatch watch;
    auto cause = loadCause(bytes, [](CArchive& ar) { CString s; ar >> s; });
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    EXPECT_LT(watch.largest(), size_t{1} << 20);
}

TEST(CArchive, LinesAndGivingBackTheReadAhead) {
    // A slot file's header: a raw first line and two strings, then data read from the file itself.
    Bytes file = stored([](CArchive& ar) {
        ar.WriteString("SAV\n");
        ar << CString("title") << CString("date");
        ar.WriteString("RAW!");
    });
    CMemFile m(file.data(), static_cast<UINT>(file.size()));
    {
        CArchive ar(&m, CArchive::load);
        CString line, title, date;
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "SAV");
        ar >> title >> date;
        EXPECT_EQ(title, "title");
        // Flush moves the file back from the end of the buffered data to the first byte not yet
        // consumed, which lets m.Read continue there. That is 15: 4 for the raw line, then 6 and 5
        // for the strings with their length bytes.
        ar.Flush();
        EXPECT_EQ(m.GetPosition(), 4 + 6 + 5);
    }
    char raw[4];
    ASSERT_EQ(m.Read(raw, 4), 4u);
    EXPECT_EQ(std::string(raw, 4), "RAW!");

    // An empty line still returns TRUE, and so does a last line without a line feed; FALSE means
    // that nothing was left to read.
    Loader lines(Bytes{'a', '\r', '\n', '\n', 'b', '\r'});
    CString l;
    EXPECT_TRUE(lines.ar.ReadString(l));
    EXPECT_EQ(l, "a");
    EXPECT_TRUE(lines.ar.ReadString(l));
    EXPECT_EQ(l, "");
    EXPECT_TRUE(lines.ar.ReadString(l));
    EXPECT_EQ(l, "b\r");  // a carriage return counts only before a line feed
    EXPECT_FALSE(lines.ar.ReadString(l));
}

TEST(CArchive, LargeBlocksOverARealFile) {
    tessel::test::TempDir dir;
    std::string path = dir.file("big.bin");
    Bytes block(10000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 7);
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The block is far larger than the 512-byte buffer and starts at offset 4 behind the
        // DWORD, so it never lines up with a buffer boundary.
        CArchive ar(&f, CArchive::store, 512);
        ar << static_cast<DWORD>(7);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << CString("end");
        ar.Close();
    }
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load, 512);
    DWORD d;
    ar >> d;
    Bytes back(block.size());
    EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    CString end;
    ar >> end;
    EXPECT_EQ(d, 7u);
    EXPECT_EQ(back, block);
    EXPECT_EQ(end, "end");
    BYTE extra[4];
    // At the end of the file Read returns a short count, here 0, where the >> operators throw.
    EXPECT_EQ(ar.Read(extra, 4), 0u);
}

}  // namespace
