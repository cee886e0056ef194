/*
 * Opens a sound from a file or an archive entry, readies its conversion to PCM, and either
 * describes it or writes the result as a WAVE file. Main removes the command word and picks Info
 * or Decode by the number of arguments left. Both call OpenSound and then Prepare on one
 * CWaveSource, and only then ask for the converted format and sizes. A failing step prints its
 * line through Refusal and returns 1, which the callers pass straight on.
 */
#include "tools/soundtool/SoundTool.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "archive/ArcFile.h"
#include "platform/audio/DSound.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Encoding.h"
#include "sound/WaveSource.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolNames.h"
#include "tools/support/archive/ToolArchive.h"
#include "tools/support/ToolText.h"

namespace soundtool {
namespace {

// Serves the display only: whether a sound can be played is settled by OpenSound and Prepare, and
// Info prints the number of an unknown tag as well.
const char* TagName(WORD tag) {
    switch (tag) {
        case WAVE_FORMAT_PCM: return "PCM";
        case WAVE_FORMAT_ADPCM: return "Microsoft ADPCM";
        case WAVE_FORMAT_ALAW: return "A-law";
        case WAVE_FORMAT_MULAW: return "mu-law";
        case WAVE_FORMAT_DVI_ADPCM: return "IMA ADPCM";
        case WAVE_FORMAT_GSM610: return "GSM 6.10";
        case WAVE_FORMAT_MPEGLAYER3: return "MPEG layer 3";
        default: return "unknown";
    }
}

// Every refusal is one line on err, after the tool's name.
struct Refusal {
    std::ostream& err;
    int operator()(const std::string& why) const {
        err << ToolLine("tessel-soundtool", why);
        return 1;
    }
};

// The sound as the arguments name it, for messages: the file, or the entry and its archive.
std::string Named(const std::vector<std::string>& args) {
    // One argument is a file; two are the archive and then the entry, so "a" and "b" read as "b in
    // a".
    return args.size() == 1 ? args[0] : args[1] + " in " + args[0];
}

// Opens the sound named by the arguments (a file, or an archive and an entry); 0, or 1 with why.
int OpenSound(const std::vector<std::string>& args, CWaveSource& source, const Refusal& fail) {
    const std::string refused = Named(args) + ": the engine refuses this sound (not a WAVE it can open)";
    std::string why;
    if (args.size() == 1) {
        std::vector<BYTE> bytes;
        if (!ReadInputFile(args[0], bytes, &why)) return fail(why);
        return source.OpenBytes(std::move(bytes)) ? 0 : fail(refused);
    }
    CArcFile archive;
    if (!OpenToolArchive(archive, args[0], &why)) return fail(why);
    std::string entry;
    if (!ToShiftJisName(args[1], entry, &why)) return fail(why);
    DWORD offset, size;
    // Looked up before Open so that a missing entry gets its own message instead of the general
    // refusal; offset and size are not used afterwards.
    if (archive.Find(CString(entry), offset, size) != 1) return fail(args[1] + ": no such entry in " + args[0]);
    // Two failures are kept apart: an exception is a read error reported with its cause, while a
    // false result falls through to the refusal at the end.
    try {
        if (source.Open(archive, entry.c_str())) return 0;
    } catch (const CException& e) {
        return fail("cannot read " + Named(args) + ": " + Cp932ToUtf8(e.Describe().str()));
    }
    return fail(refused);
}

// Readies the conversion the engine would make, and refuses what it would refuse to play.
int Prepare(CWaveSource& source, const std::vector<std::string>& args, const Refusal& fail) {
    if (!source.Prepare()) return fail(Named(args) + ": the engine refuses this sound (its conversion cannot be opened)");
    const DWORD played = source.GetOutSize();
    // The size tested is the whole length to be played, including silence for data that is stated
    // but not there.
    if (!IsSecondaryBufferSize(played))
        return fail(Named(args) + ": the engine refuses this sound (" + std::to_string(played) +
                    " bytes of PCM: a sound buffer holds " + std::to_string(DSBSIZE_MIN) + " to " +
                    std::to_string(DSBSIZE_MAX) + ")");
    return 0;
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Refusal fail{err};
    CWaveSource source;
    if (int r = OpenSound(args, source, fail)) return r;
    const WAVEFORMATEX f = ReadWaveFormat(source.GetSrcFormat().data(), source.GetSrcFormat().size());
    // Room for "0x", four digits and the closing null: a WORD needs no more than four, and 85
    // prints as 0x0055.
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04X", f.wFormatTag);
    out << "format tag " << tag << " (" << TagName(f.wFormatTag) << ")\n"
        << "rate " << f.nSamplesPerSec << " Hz, " << f.nChannels << " channel(s), block align " << f.nBlockAlign
        << ", " << f.wBitsPerSample << " bits\n"
        << "data " << source.GetDataSize() << " bytes";
    // With 1000 bytes stated and 600 there, the line reads "data 1000 bytes stated, 600 in the
    // file".
    if (source.GetDataPresent() < source.GetDataSize()) out << " stated, " << source.GetDataPresent() << " in the file";
    out << "\n";
    // Comes after the source format is printed, so a sound whose conversion is refused still shows
    // what it is.
    if (int r = Prepare(source, args, fail)) return r;
    const WAVEFORMATEX* pcm = source.GetDstFormat();
    out << "plays as PCM " << pcm->nSamplesPerSec << " Hz, " << pcm->nChannels << " channel(s), "
        << pcm->wBitsPerSample << " bits: " << source.GetOutSize() << " bytes";
    if (source.GetDataPresent() < source.GetDataSize()) out << ", silence after the first " << source.GetPresentOutSize();
    out << "\n";
    return 0;
}

int Decode(const std::vector<std::string>& args, std::ostream& err) {
    const Refusal fail{err};
    std::string why;
    // Asked first, since writing over the input would destroy the sound or the whole archive.
    // args[0] is the only input path; an entry name is not a path on disk.
    if (!OutputIsNotAnInput(args.back(), {args[0]}, &why)) return fail(why);
    CWaveSource source;
    // Without the output, one or two arguments remain, the count by which OpenSound and Named tell
    // a file from an entry.
    const std::vector<std::string> in(args.begin(), args.end() - 1);
    if (int r = OpenSound(in, source, fail)) return r;
    if (int r = Prepare(source, in, fail)) return r;
    // Sized by the data that is there, without the silence that GetOutSize includes. When nothing
    // is there, the read is skipped and a WAVE of 44 bytes with no samples is written.
    std::vector<BYTE> pcm(source.GetPresentOutSize());
    if (!pcm.empty()) source.Read(pcm.data(), static_cast<DWORD>(pcm.size()));
    if (!WriteOutputFile(args.back(), BuildPcmWave(*source.GetDstFormat(), pcm), &why)) return fail(why);
    return 0;
}

}  // namespace

std::vector<BYTE> BuildPcmWave(const WAVEFORMATEX& format, const std::vector<BYTE>& pcm) {
    // The head takes 44 bytes: 12 for "RIFF", size and "WAVE", 24 for the format chunk, 8 for the
    // start of the data chunk.
    std::vector<BYTE> w(44 + pcm.size());
    std::copy_n("RIFF", 4, w.begin());
    // The size leaves out the 8 bytes up to and including itself: 1000 bytes of PCM make a file of
    // 1044 and give 1036 here.
    WriteLE32(&w[4], static_cast<DWORD>(36 + pcm.size()));
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    WriteLE32(&w[16], 16);
    BYTE record[kWaveFormatSize];
    WriteWaveFormat(format, record);
    // The record may be longer than a PCM format chunk; only its leading part is copied, so that
    // it ends at byte 36, where "data" starts.
    std::copy_n(record, kWaveFormatPcmSize, w.begin() + 20);
    std::copy_n("data", 4, w.begin() + 36);
    WriteLE32(&w[40], static_cast<DWORD>(pcm.size()));
    std::copy(pcm.begin(), pcm.end(), w.begin() + 44);
    return w;
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string usage =
        "usage: tessel-soundtool decode <file.wav> <out.wav> | decode <archive> <entry> <out.wav>\n"
        "       tessel-soundtool info <file.wav> | info <archive> <entry>\n";
    if (args.empty()) {
        err << usage;
        return 2;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    // Counted without the command word: decode takes an output besides the one or two arguments
    // that name the sound, info does not. Any other count falls through to the usage text.
    if (command == "decode" && (args.size() == 2 || args.size() == 3)) return Decode(args, err);
    if (command == "info" && (args.size() == 1 || args.size() == 2)) return Info(args, out, err);
    err << usage;
    return 2;
}

}  // namespace soundtool
