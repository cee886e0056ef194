#pragma once
// The .acd script file, shared by the engine's loader and the script tools.
//
//   offset 0   8 bytes   magic field "ACD", NUL-padded (compared up to its first NUL)
//   offset 8   4 bytes   an ArchiveString of three characters; the loader skips it
//   offset 12  ...       body, every byte XOR kAcdScrambleByte
//
// The unscrambled body is an archive stream: INT32 line count N, then N records of
// INT32 source line, BYTE opcode, BYTE nB and nB ArchiveStrings (expression arguments),
// BYTE nA and nA ArchiveStrings (string arguments). Nothing follows the last record.
#include <cstddef>
#include <vector>

#include "platform/core/Types.h"
#include "script/ScriptLine.h"

constexpr int kAcdMagicSize = 8;
constexpr int kAcdHeaderSize = 12;
// The one scrambling byte of every script file; changing it invalidates all game data.
constexpr BYTE kAcdScrambleByte = 0x5A;
constexpr int kMaxScripts = 250;
// The largest script read from the archive; no game's script comes near it.
constexpr DWORD kMaxAcdEntrySize = 64u << 20;

// True when the magic field (the first 8 bytes; fewer count as absent) reads "ACD".
bool HasAcdMagic(const BYTE* pImage, size_t nSize);

// XOR with the scrambling byte; applying it twice restores the bytes.
void ScrambleAcdBody(BYTE* pBody, size_t nSize);

// Decodes an unscrambled body. On success lines holds every line and nLinesRead is their
// number. On a malformed body (a negative line count, more than 20 arguments of a kind, a
// record that ends early) the result is false; lines then holds the N lines of the count (none
// for a negative one; no more than the body's bytes could hold when N is larger), of which the
// first nLinesRead are complete and the rest are new lines.
bool ReadAcdBody(const BYTE* pBody, size_t nSize, std::vector<CScriptLine>& lines, int& nLinesRead);

// The whole file image of the given lines (their m_nIndex is not stored).
std::vector<BYTE> WriteAcdImage(const std::vector<CScriptLine>& lines);
