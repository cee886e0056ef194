/*
 * Checks CFile on files in a temporary folder and CMemFile on bytes in memory, by running a few
 * calls and comparing counts, positions and contents. Many file tests read the result back through
 * the path with a helper, so they compare what reached the file and not what the CFile object
 * reports. Open tells of a failure by returning false and filling in an exception object, from
 * which openCause takes the cause; the opening constructor and calls such as Read, Write and Seek
 * throw instead. Each test makes its own folder or buffer, so none needs another to run first.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

#include "platform/core/File.h"
#include "tests/support/TempDir.h"

namespace {

using tessel::test::readFileBytes;
using tessel::test::readFileText;
using tessel::test::TempDir;

// The exception starts with the cause none, which no caller expects, so an Open that fails without
// filling it in is caught as well.
CFileException::Cause openCause(const std::string& path, UINT flags) {
    CFile f;
    CFileException e(CFileException::none, "");
    EXPECT_FALSE(f.Open(path.c_str(), flags, &e));
    return e.m_cause;
}

TEST(CFile, OpenModes) {
    struct Case {
        const char* name;
        UINT flags;
        bool existing;
        const char* written;
        const char* after;
    };
    // An existing file starts as the seven bytes "oldrest". Writing "xy" at its start without
    // truncating replaces only "ol", which leaves "xydrest"; with truncation just "xy" remains.
    const Case cases[] = {
        {"create truncates", CFile::modeCreate | CFile::modeWrite, true, "xy", "xy"},
        {"create makes a new file", CFile::modeCreate | CFile::modeWrite, false, "xy", "xy"},
        {"no-truncate keeps the rest", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, "xy", "xydrest"},
        {"no-truncate creates", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, false, "xy", "xy"},
        {"plain write overwrites in place", CFile::modeWrite | CFile::shareExclusive, true, "xy", "xydrest"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the file of one case from being there for the next,
        // which may need it absent.
        TempDir dir;
        std::string path = dir.file("f.bin");
        if (c.existing) dir.write("f.bin", "oldrest");
        CFile f(path.c_str(), c.flags);
        f.Write(c.written, 2);
        f.Close();
        EXPECT_EQ(readFileText(path), c.after) << c.name;
    }
}

TEST(CFile, ReadReturnsTheCountRead) {
    TempDir dir;
    std::string path = dir.write("f.bin", "hello");
    CFile f(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    // The zeros end the text after the two reads, 3 + 2 bytes, so it can be compared as a C
    // string.
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_EQ(f.Read(buf + 3, 10), 2u);  // short at the end
    EXPECT_EQ(std::string(buf), "hello");
    EXPECT_EQ(f.Read(buf, 10), 0u);
    EXPECT_EQ(f.GetLength(), 5);
    // Two bytes before the end of five is position 3, and the read after it gets the two bytes
    // left.
    EXPECT_EQ(f.Seek(-2, CFile::end), 3);
    EXPECT_EQ(f.Read(buf, 10), 2u);
}

TEST(CFile, ReadsAndWritesMixOnOneFile) {
    TempDir dir;
    std::string path = dir.file("f.bin");
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    f.Write("abcdef", 6);
    // The position runs from 0 to 2 with the first read, to 4 with the write over "cd", and to 6
    // with the second read.
    f.SeekToBegin();
    char buf[3] = {};
    EXPECT_EQ(f.Read(buf, 2), 2u);
    f.Write("XY", 2);  // a write right after a read goes where the read stopped
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(f.GetLength(), 6);  // unbuffered: the length is current without a flush
    f.SetLength(4);
    f.Close();
    EXPECT_EQ(readFileText(path), "abXY");
}

TEST(CFile, FailuresThrowOrReturnTheirCause) {
    TempDir dir;
    std::string missing = dir.file("no/such.bin");
    EXPECT_EQ(openCause(dir.file("missing.bin"), CFile::modeRead), CFileException::fileNotFound);
    // modeCreate makes the file but not the folder it should stand in.
    EXPECT_EQ(openCause(missing, CFile::modeCreate | CFile::modeWrite), CFileException::fileNotFound);
    EXPECT_EQ(openCause(dir.path().string(), CFile::modeRead), CFileException::accessDenied);  // a folder
    try {
        CFile f(missing.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missing.c_str());
    }

    std::string path = dir.write("ro.bin", "data");
    CFile readOnly(path.c_str(), CFile::modeRead);
    EXPECT_THROW(readOnly.Write("x", 1), CFileException);
    EXPECT_THROW(readOnly.Seek(-1, CFile::begin), CFileException);
    // Without modeCreate the open does not truncate, so the check at the end can still expect
    // "data" after all the refused calls.
    CFile writeOnly(path.c_str(), CFile::modeWrite);
    char c;
    EXPECT_THROW(writeOnly.Read(&c, 1), CFileException);
    CFile closed;
    EXPECT_THROW(closed.Read(&c, 1), CFileException);
    EXPECT_THROW(CFile::Remove(dir.file("missing.bin").c_str()), CFileException);
    EXPECT_EQ(readFileText(path), "data");
}

// The file-size limit of the process stands in for a full disk.
class FileSizeLimit {
public:
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the signal
    // ignored the write fails with an error instead. Only the soft limit is lowered, because an
    // ordinary process could not raise the hard one again. The limit binds the whole process, so
    // keep the object's life short.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so that no write can meet the low limit with the
    // default action in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(CFile, WriteErrorsThrowAtTheWrite) {
    // Writes are not buffered, so a full disk is reported by the Write that hits it.
    TempDir dir;
    CFile f(dir.file("full.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
    {
        // The inner block lifts the limit before the file is closed and read back.
        FileSizeLimit limit(4);
        // Four bytes fill the limit exactly and succeed; the fifth, at offset 4, is the first one
        // refused.
        EXPECT_NO_THROW(f.Write("abcd", 4));
        try {
            f.Write("x", 1);
            FAIL() << "a write past a full disk succeeded";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
        }
    }
    EXPECT_NO_THROW(f.Close());
    EXPECT_EQ(readFileText(dir.file("full.bin")), "abcd");
}

// A FIFO (or a device) in a file's place fails the open at once instead of waiting for a writer.
TEST(CFile, OnlyRegularFilesOpen) {
    TempDir dir;
    const std::string fifo = dir.file("aecfg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer and opening it for writing waits for a reader,
    // so both directions are tried.
    for (UINT flags : {UINT{CFile::modeRead}, UINT{CFile::modeWrite}, UINT{CFile::modeCreate | CFile::modeReadWrite}}) {
        // The open runs on its own thread so that the test can time it. The captured references
        // stay valid because the future is finished before the loop goes on.
        auto opening = std::async(std::launch::async, [&] { return openCause(fifo, flags); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked open go, so that the test can end.
            const int unblock = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            // The descriptor holds both ends of the FIFO and must stay open until the waiting open
            // has returned. Without this release the future's destructor would wait for the thread
            // forever.
            opening.wait();
            ::close(unblock);
            FAIL() << "opening a FIFO blocked, flags " << flags;
        }
        EXPECT_EQ(opening.get(), CFileException::invalidFile) << flags;
    }
    EXPECT_EQ(openCause("/dev/null", CFile::modeRead), CFileException::invalidFile);
    EXPECT_EQ(openCause(dir.path().string(), CFile::modeRead), CFileException::accessDenied);
}

TEST(CFile, PermissionDeniedIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    TempDir dir;
    std::string path = dir.write("ro.bin", "data");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(openCause(path, CFile::modeWrite), CFileException::accessDenied);
    // Creating over a file that may not be written must fail before anything is truncated; the
    // last check would show a lost "data".
    EXPECT_EQ(openCause(path, CFile::modeCreate | CFile::modeWrite), CFileException::accessDenied);
    EXPECT_EQ(readFileText(path), "data");
}

TEST(CMemFile, GrowsSeeksAndDetaches) {
    CMemFile m;
    m.Write("abc", 3);
    EXPECT_EQ(m.Seek(5, CFile::begin), 5);  // past the end: a later write fills the gap with zeros
    m.Write("z", 1);
    EXPECT_EQ(m.GetLength(), 6);
    m.SeekToBegin();
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 6u);
    // The length is given because a string built from the literal alone would end at the first
    // zero byte of the gap.
    EXPECT_EQ(std::string(buf, 6), std::string("abc\0\0z", 6));
    EXPECT_EQ(m.Read(buf, 8), 0u);
    // From a length of 6, an offset of -7 leads to -1. The next seek adds 6 to the largest 64-bit
    // value, a sum that must be refused and not wrap round.
    EXPECT_THROW(m.Seek(-7, CFile::end), CFileException);
    EXPECT_THROW(m.Seek(0x7FFFFFFFFFFFFFFFLL, CFile::end), CFileException);
    m.SetLength(2);
    // The read had moved the position to 6; after the cut to two bytes it is expected at the new
    // end.
    EXPECT_EQ(m.GetPosition(), 2);
    auto bytes = m.Detach();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ab");
    // Detach hands over the bytes and leaves the memory file empty.
    EXPECT_EQ(m.GetLength(), 0);
}

TEST(CMemFile, OwnsTheBytesItIsGiven) {
    std::vector<BYTE> bytes{'a', 'b', 'c', 'd'};
    CMemFile m(std::move(bytes));
    EXPECT_EQ(m.GetLength(), 4);
    EXPECT_EQ(m.GetPosition(), 0);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(m.Data()[2], 'c');
    // The read left the position at 4, the end, so these two bytes are appended.
    m.Write("ef", 2);
    EXPECT_EQ(m.GetLength(), 6) << "it grows like any memory file";
}

// A CMemFile made from a pointer and a size works in the caller's array, so the array must outlive
// it. After three bytes are read, "Q" lands in data[3] itself; "R" would need a fifth byte and
// throws, with the length still 4.
TEST(CMemFile, CallersBufferNeverGrows) {
    BYTE data[4] = {'w', 'x', 'y', 'z'};
    CMemFile m(data, sizeof data);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 3), 3u);
    m.Write("Q", 1);
    EXPECT_EQ(data[3], 'Q');
    EXPECT_THROW(m.Write("R", 1), CFileException);
    EXPECT_EQ(m.GetLength(), 4);
    EXPECT_THROW(m.SetLength(5), CFileException);
}

}  // namespace
