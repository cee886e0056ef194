// Arbitrary bytes read through a load archive over a memory file: the first byte picks the buffer
// size, then each byte read from the archive picks what to read next (strings, counts, numbers,
// lines, raw blocks, a give-back of the read-ahead). Nothing may crash, and every string read
// must store and load back the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Archive.h"

namespace {

void checkRoundTrip(const CString& s) {
    CMemFile m;
    {
        CArchive out(&m, CArchive::store);
        out << s;
        out.Close();
    }
    m.SeekToBegin();
    CArchive in(&m, CArchive::load);
    CString back;
    in >> back;
    if (back != s) __builtin_trap();
}

void readAll(CArchive& ar) {
    for (;;) {
        BYTE op;
        ar >> op;
        switch (op % 9) {
            case 0: { CString s; ar >> s; checkRoundTrip(s); break; }
            case 1: (void)ar.ReadCount(); break;
            case 2: { WORD w; ar >> w; break; }
            case 3: { DWORD d; ar >> d; break; }
            case 4: { double d; ar >> d; break; }
            case 5: { CString line; if (!ar.ReadString(line)) return; break; }
            case 6: { std::vector<BYTE> raw(op); if (ar.Read(raw.data(), op) < op) return; break; }
            case 7: ar.Flush(); break;
            default: { INT32 i; std::int16_t s; ar >> i >> s; break; }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int bufferSize = 1 + data[0] * 16;
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load, bufferSize);
        readAll(ar);
    } catch (const CException&) {
        // Malformed input ends the read with the framework's exception, as it should.
    }
    return 0;
}
