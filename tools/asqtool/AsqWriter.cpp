/*
 * Turns an AsqLayout into the bytes of an animation file, fills a layout from a text description,
 * and renders a finished file as text. ParseAsqDescription sets no sheet name, so its caller fills
 * strSheet before BuildAsq. BuildAsq writes whatever the layout says without judging it; the
 * parser and DumpAsq leave that judgement to CAsqFile.
 */
#include "tools/asqtool/AsqWriter.h"

#include <cstring>
#include <sstream>

#include "platform/core/Encoding.h"
#include "platform/core/File.h"
#include "scene/AsqFile.h"
#include "scene/AsqPlayer.h"
#include "tools/support/ToolBoxes.h"
#include "tools/support/ToolText.h"

namespace {

// Low byte first, whatever the host's byte order: 32 becomes 20 00 00 00 in hex.
void Put32(std::vector<BYTE>& v, DWORD x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}

// Text past 255 characters is cut off, so strings of open length, such as the sheet name, are
// joined with + instead.
std::string Printf(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

std::vector<BYTE> BuildAsq(const AsqLayout& l) {
    // Only -1 is derived; any other count goes into the header as given, even when it disagrees
    // with the frames written below.
    const INT32 count = l.nFrameCount == -1 ? static_cast<INT32>(l.frames.size()) : l.nFrameCount;
    const INT32 nameLength = l.nSheetNameLength == -1 ? static_cast<INT32>(l.strSheet.size()) : l.nSheetNameLength;
    std::vector<BYTE> header;
    Put32(header, l.dwHeaderSize);
    header.insert(header.end(), l.achMagic, l.achMagic + 4);
    Put32(header, static_cast<DWORD>(count));
    Put32(header, static_cast<DWORD>(l.nLoopFrame));
    Put32(header, static_cast<DWORD>(l.nRecordSize));
    Put32(header, static_cast<DWORD>(nameLength));
    // The six fields take 24 bytes; zeros fill the remaining 8.
    header.resize(32, 0);
    // The size field keeps its raw value while the bytes stop at 32: a dwHeaderSize of 40 still
    // writes 32 bytes, and 16 cuts the header after the loop frame.
    std::vector<BYTE> out(header.begin(), header.begin() + std::min<size_t>(l.dwHeaderSize, 32));
    // A negative size writes no frame bytes, and 16 writes the rectangle alone. The clamp also
    // keeps the copy below inside the 32-byte slot.
    const size_t record = static_cast<size_t>(std::clamp(l.nRecordSize, 0, 32));
    for (const AsqWriteFrame& f : l.frames) {
        std::vector<BYTE> slot;
        for (LONG v : {f.rcSource.left, f.rcSource.top, f.rcSource.right, f.rcSource.bottom}) Put32(slot, static_cast<DWORD>(v));
        for (INT32 v : {f.nOffsetX, f.nOffsetY, f.nDuration, 0}) Put32(slot, static_cast<DWORD>(v));
        out.insert(out.end(), slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(record));
    }
    out.insert(out.end(), l.strSheet.begin(), l.strSheet.end());
    return out;
}

// Works on a local layout and moves it to pLayout only at the end, so a refused description leaves
// the caller's layout untouched.
bool ParseAsqDescription(const std::string& text, AsqLayout* pLayout, std::string* pError) {
    AsqLayout layout;
    std::istringstream in(text);
    std::string line;
    int loopLine = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment goes before the words are split, so a line holding nothing else counts as
        // blank but still advances the line number.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        std::string rest;
        bool ok = false;
        if (keyword == "loop") {
            ok = static_cast<bool>(words >> layout.nLoopFrame);
            // A later loop statement replaces an earlier one, and the range message names the
            // last.
            loopLine = number;
        } else if (keyword == "frame") {
            AsqWriteFrame f;
            ok = static_cast<bool>(words >> f.rcSource.left >> f.rcSource.top >> f.rcSource.right >> f.rcSource.bottom >>
                                   f.nOffsetX >> f.nOffsetY >> f.nDuration);
            if (ok) layout.frames.push_back(f);
        }
        // Reading one more word must fail. This catches a surplus value as well as "loop 2x",
        // where 2 is read and "x" is left over.
        if (!ok || (words >> rest)) {
            if (pError) *pError = Printf("line %d: expected 'loop N' or 'frame L T R B DX DY T'", number);
            return false;
        }
    }
    // The header the file will carry, checked as the engine's reader checks it.
    AsqHeader header;
    header.nFrameCount = static_cast<INT32>(layout.frames.size());
    header.nLoopFrame = layout.nLoopFrame;
    header.nRecordSize = layout.nRecordSize;
    // This has to wait for the last line, since a loop statement may come before the frames it
    // refers to.
    if (!CAsqFile::IsFrameTableInRange(header)) {
        if (pError)
            *pError = Printf("line %d: loop %d is not one of the frames 0 to %d; the engine would refuse the file",
                             loopLine, layout.nLoopFrame, header.nFrameCount - 1);
        return false;
    }
    *pLayout = std::move(layout);
    return true;
}

bool DumpAsq(const std::vector<BYTE>& data, std::string* pOut) {
    std::string message;
    // CMemFile is given a writable buffer, which the const input cannot supply.
    std::vector<BYTE> copy = data;
    CMemFile mem(copy.data(), static_cast<UINT>(copy.size()));
    CAsqFile file;
    BOOL ok = FALSE;
    {
        // The engine reports a refusal in message boxes; their text is gathered in message while
        // this object lives, hence the narrow block around Parse.
        const BoxesToText boxes([&message](const std::string& text) { message += text; });
        ok = file.Parse(mem);
    }
    if (!ok) {
        *pOut = message + "\n";
        return false;
    }
    const AsqHeader& h = file.Header();
    std::string out;
    out += Printf("header size %u\n", h.dwHeaderSize);
    out += Printf("frames %d\nloop frame %d\nrecord size %d\n", h.nFrameCount, h.nLoopFrame, h.nRecordSize);
    out += "sheet \"" + ShownName(Cp932ToUtf8(file.SheetName().str())) + "\"\n";
    for (size_t i = 0; i < file.Frames().size(); ++i) {
        const AsqFrame& f = file.Frames()[i];
        out += Printf("frame %zu: rect %d %d %d %d offset %d %d duration %d (%d ms)\n", i, f.rcSource.left,
                      f.rcSource.top, f.rcSource.right, f.rcSource.bottom, f.nOffsetX, f.nOffsetY, f.nDuration,
                      AsqFrameTime(f.nDuration));
    }
    *pOut = out;
    return true;
}
