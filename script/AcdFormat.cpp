#include "script/AcdFormat.h"

#include <cstring>

#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"

namespace {

// The smallest record: source line, opcode and two zero counts.
constexpr size_t kMinRecordSize = 4 + 1 + 1 + 1;

// Bounded little-endian reads over the body; every read fails cleanly at the end.
class BodyReader {
public:
    BodyReader(const BYTE* p, size_t n) : m_p(p), m_nSize(n) {}

    size_t Remaining() const { return m_nSize - m_nPos; }

    bool Byte(BYTE& v) {
        if (Remaining() < 1) return false;
        v = m_p[m_nPos++];
        return true;
    }
    bool Word(WORD& v) {
        if (Remaining() < 2) return false;
        v = ReadLE16(m_p + m_nPos);
        m_nPos += 2;
        return true;
    }
    bool Dword(DWORD& v) {
        if (Remaining() < 4) return false;
        v = ReadLE32(m_p + m_nPos);
        m_nPos += 4;
        return true;
    }
    // ArchiveString: a length byte below 255, else 0xFF and a 16-bit length below 0xFFFE, else
    // 0xFF, 0xFFFF and a 32-bit length. 0xFFFE announces a wide string, which scripts never hold.
    bool String(CString& s) {
        BYTE b;
        if (!Byte(b)) return false;
        DWORD n = b;
        if (b == 0xFF) {
            WORD w;
            if (!Word(w) || w == 0xFFFE) return false;
            n = w;
            if (w == 0xFFFF && !Dword(n)) return false;
        }
        if (Remaining() < n) return false;
        s = CString(std::string(reinterpret_cast<const char*>(m_p + m_nPos), n));
        m_nPos += n;
        return true;
    }

private:
    const BYTE* m_p;
    size_t m_nSize;
    size_t m_nPos = 0;
};

bool ReadArgs(BodyReader& in, CScriptArgs& args, BYTE& count) {
    if (!in.Byte(count) || count > kMaxScriptArgs) return false;
    args.Reserve(count);
    for (int i = 0; i < count; ++i) {
        CString value;
        if (!in.String(value)) return false;
        args.Set(i, std::move(value));
    }
    return true;
}

bool ReadRecord(BodyReader& in, CScriptLine& line) {
    DWORD src;
    if (!in.Dword(src) || !in.Byte(line.m_nOpcode)) return false;
    line.m_nSrcLine = static_cast<INT32>(src);
    return ReadArgs(in, line.m_astrExpr, line.m_nExprCount) && ReadArgs(in, line.m_astrArg, line.m_nArgCount);
}

void WriteArgs(CArchive& ar, const CScriptArgs& args, BYTE count) {
    const BYTE n = count < kMaxScriptArgs ? count : static_cast<BYTE>(kMaxScriptArgs);
    ar << n;
    for (int i = 0; i < n; ++i) ar << args[i];
}

}  // namespace

bool HasAcdMagic(const BYTE* pImage, size_t nSize) {
    if (nSize < static_cast<size_t>(kAcdMagicSize)) return false;
    char field[kAcdMagicSize + 1] = {};
    std::memcpy(field, pImage, kAcdMagicSize);
    return std::strcmp(field, "ACD") == 0;
}

void ScrambleAcdBody(BYTE* pBody, size_t nSize) {
    for (size_t i = 0; i < nSize; ++i) pBody[i] ^= kAcdScrambleByte;
}

bool ReadAcdBody(const BYTE* pBody, size_t nSize, std::vector<CScriptLine>& lines, int& nLinesRead) {
    lines.clear();
    nLinesRead = 0;
    BodyReader in(pBody, nSize);
    DWORD raw;
    if (!in.Dword(raw)) return false;
    const INT32 nStated = static_cast<INT32>(raw);
    if (nStated < 0) return false;
    // No more lines are made than the remaining bytes can hold: a count beyond them fails at
    // the record where the bytes end, and the lines read before it are kept.
    const size_t nRoom = in.Remaining() / kMinRecordSize;
    const INT32 nCount = static_cast<size_t>(nStated) > nRoom ? static_cast<INT32>(nRoom) : nStated;
    lines.resize(static_cast<size_t>(nCount));
    for (INT32 i = 0; i < nCount; ++i) {
        CScriptLine& line = lines[static_cast<size_t>(i)];
        line.m_nIndex = i;
        if (!ReadRecord(in, line)) {
            line = CScriptLine();  // a half-read record stays a new line
            line.m_nIndex = i;
            for (INT32 k = i + 1; k < nCount; ++k) lines[static_cast<size_t>(k)].m_nIndex = k;
            return false;
        }
        nLinesRead = i + 1;
    }
    return nCount == nStated;
}

std::vector<BYTE> WriteAcdImage(const std::vector<CScriptLine>& lines) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<INT32>(lines.size());
        for (const CScriptLine& line : lines) {
            ar << line.m_nSrcLine << line.m_nOpcode;
            WriteArgs(ar, line.m_astrExpr, line.m_nExprCount);
            WriteArgs(ar, line.m_astrArg, line.m_nArgCount);
        }
    }
    std::vector<BYTE> body = file.Detach();
    ScrambleAcdBody(body.data(), body.size());

    static constexpr BYTE kHeader[kAcdHeaderSize] = {'A', 'C', 'D', 0, 0, 0, 0, 0, 3, 'A', 'C', 'D'};
    std::vector<BYTE> image(kAcdHeaderSize + body.size());
    std::memcpy(image.data(), kHeader, kAcdHeaderSize);
    if (!body.empty()) std::memcpy(image.data() + kAcdHeaderSize, body.data(), body.size());
    return image;
}
