/*
 * Checks the byte stream in which a variable store is saved and loaded. Save and Load both go
 * through the store's one Serialize, over an archive on memory, so a test can measure, damage and
 * replay the bytes. The fixed table comes first, then the array count, then the arrays back to
 * back, and the tests count their offsets from that order.
 */
#include <cstring>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/script/store/StoreFixture.h"

namespace {

std::vector<BYTE> Save(CValiableList& store) {
    CMemFile file;
    {
        // The inner block ends the archive before the bytes are taken, so nothing it may still
        // hold is missing from them.
        CArchive ar(&file, CArchive::store);
        store.Serialize(ar);
    }
    return file.Detach();
}

void Load(CValiableList& store, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    store.Serialize(ar);
}

INT32 I32At(const std::vector<BYTE>& b, size_t at) {
    // Copied rather than cast, since offsets such as 6 and 10 are not aligned for a 4-byte
    // integer.
    INT32 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Name, count, value and width, 18 bytes in all, so the value of slot n starts at n * 18 + 10.
constexpr size_t kFixedEntryBytes = 6 + 4 + 4 + 4;

class SerializeTest : public StoreTest {
protected:
    SerializeTest() {
        store->SetVal("#0", 2);
        store->SetVal("@2047", 16);
        store->SetVal("$3", 1234);
        store->SetVal("Z", 65536);
        store->DeclareArray("#100", 3);
        // Seven characters, one more than the stream keeps of a name.
        store->DeclareArray("scores7", 2);
        store->SetVal("#100[2]", 1);
        store->SetVal("scores7[1]", 500);
    }
};

TEST_F(SerializeTest, WritesTheFixedLayout) {
    std::vector<BYTE> b = Save(*store);
    ASSERT_EQ(b.size(), kFixedVarCount * kFixedEntryBytes + 4 + (6 + 4 + 3 * 4 + 4) + (6 + 4 + 2 * 4 + 4));
    EXPECT_EQ(std::memcmp(b.data(), "#0\0\0\0\0", 6), 0);
    EXPECT_EQ(I32At(b, 6), 1);   // count
    EXPECT_EQ(I32At(b, 10), 2);  // value
    EXPECT_EQ(I32At(b, 14), 1);  // width
    const size_t z = (kFixedVarCount - 1) * kFixedEntryBytes;
    EXPECT_EQ(std::memcmp(b.data() + z, "Z\0\0\0\0\0", 6), 0);
    EXPECT_EQ(I32At(b, z + 10), 65536);
    EXPECT_EQ(I32At(b, z + 14), 16);
    // After the 4-byte array count, #100 has its name at +4, its count at +10, its elements at
    // +14, +18 and +22 and its width at +26, so the next array starts at +30.
    const size_t arrays = kFixedVarCount * kFixedEntryBytes;
    EXPECT_EQ(I32At(b, arrays), 2);
    EXPECT_EQ(std::memcmp(b.data() + arrays + 4, "#100\0\0", 6), 0);
    EXPECT_EQ(I32At(b, arrays + 10), 3);
    EXPECT_EQ(I32At(b, arrays + 22), 1);  // element 2
    EXPECT_EQ(std::memcmp(b.data() + arrays + 30, "scores", 6), 0);  // the stream keeps six bytes
}

TEST_F(SerializeTest, LoadRestoresValuesAndCreatesMissingArrays) {
    std::vector<BYTE> saved = Save(*store);

    CValiableList fresh;
    Load(fresh, saved);
    EXPECT_EQ(fresh.GetVal("#0"), 2);
    EXPECT_EQ(fresh.GetVal("@2047"), 16);
    EXPECT_EQ(fresh.GetVal("$3"), 1234);
    EXPECT_EQ(fresh.GetVal("Z"), 65536);
    ASSERT_EQ(fresh.m_nArrays, 2);
    EXPECT_EQ(fresh.GetVal("#100[2]"), 1);
    // Created from the stream, this array is known only by the six characters kept; saving it
    // again still gives the same bytes.
    EXPECT_EQ(fresh.GetVal("scores[1]"), 500);
    EXPECT_EQ(Save(fresh), saved);

    // Into the store that declared them, arrays keep their full names and take the saved shape.
    store->SetVal("$3", 1);
    store->SetVal("#100[2]", 0);
    Load(*store, saved);
    EXPECT_EQ(store->GetVal("$3"), 1234);
    EXPECT_EQ(store->GetVal("#100[2]"), 1);
    EXPECT_EQ(store->GetVal("scores7[1]"), 500);
}

// The saved stream holds one array, #100 with 10 elements. Loading it replaces the 3-element one
// and leaves the two arrays the stream does not mention with their values.
TEST_F(SerializeTest, ArraysOfAnotherShapeAreReplacedAndLaterOnesStay) {
    CValiableList other;
    other.DeclareArray("#100", 10);
    other.SetVal("#100[9]", 1);
    std::vector<BYTE> saved = Save(other);

    store->DeclareArray("$extra", 1);
    store->SetVal("$extra[0]", 5);
    Load(*store, saved);
    ASSERT_EQ(store->m_nArrays, 3);
    EXPECT_EQ(store->m_apArray[0]->m_nCount, 10);
    EXPECT_EQ(store->GetVal("#100[9]"), 1);
    EXPECT_EQ(store->GetVal("scores7[1]"), 500);
    EXPECT_EQ(store->GetVal("$extra[0]"), 5);
}

TEST_F(SerializeTest, BrokenStreamsThrowAndChangeNothing) {
    const std::vector<BYTE> good = Save(*store);
    const size_t arrays = kFixedVarCount * kFixedEntryBytes;
    auto patched = [&](size_t at, INT32 v) {
        std::vector<BYTE> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut in the fixed table", std::vector<BYTE>(good.begin(), good.begin() + 5000)},
        {"cut in an array", std::vector<BYTE>(good.begin(), good.end() - 3)},
        {"fixed count 2", patched(6, 2)},
        {"fixed width 16 for a flag", patched(14, 16)},
        {"name out of place", [&] { auto b = good; b[1] = '1'; return b; }()},
        {"17 arrays", patched(arrays, 17)},
        {"negative array count", patched(arrays, -1)},
        {"array of 0 elements", patched(arrays + 10, 0)},
        {"array of 2^30 elements", patched(arrays + 10, 1 << 30)},
        {"array width 31", patched(arrays + 22 + 4, 31)},
        {"empty array name", [&] { auto b = good; b[arrays + 4] = 0; return b; }()},
    };
    CValiableList fresh;
    // $3 is 1234 in the good stream, so a load that stored the fixed table before meeting damage
    // in the arrays would turn this 9 into 1234.
    fresh.SetVal("$3", 9);
    const std::vector<BYTE> before = Save(fresh);
    for (Case& c : cases) {
        EXPECT_THROW(Load(fresh, c.bytes), CArchiveException) << c.what;
        EXPECT_EQ(Save(fresh), before) << c.what;
    }
}

}  // namespace
