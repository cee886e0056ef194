#pragma once
// The interpreter's two stacks. Both are saved with the game, oldest entry first, as four and
// five INT32 fields.
#include <cstddef>
#include <vector>

#include "platform/core/Types.h"

enum CallFrameKind : INT32 {
    CF_RESUME = 1,
    CF_CALL = 2,
    CF_CALMESS = 3,
    CF_FUNC = 4,
};

struct CallFrame {
    INT32 nKind = 0;
    INT32 nScript = 0;      // calling script
    INT32 nPC = 0;          // line to continue at: the calling line + 1
    INT32 nBlockDepth = 0;  // block-stack entries when the frame was pushed
};

enum BlockKind : INT32 {
    BK_IF = 5,
    BK_WHILE = 6,
    BK_FUNC = 7,
    BK_FOR = 8,
    BK_TEXT = 9,
};

struct ScriptBlock {
    INT32 nKind = 0;
    INT32 nBodyFirst = 0;  // the block command's line + 2
    INT32 nElseFirst = 0;  // 0 without an else block
    INT32 nBodyLast = 0;   // the line before the closing "}"
    INT32 nElseLast = 0;
};

// Depths no script reaches but one that calls itself without end: a deeper push is a fatal
// script error instead of memory running out.
constexpr size_t kMaxCallDepth = 65536;
constexpr size_t kMaxBlockDepth = 65536;

// Top = back().
using CallStack = std::vector<CallFrame>;
using BlockStack = std::vector<ScriptBlock>;

// Pops blocks until at most nDepth are left (a negative depth, from a damaged save, empties it).
inline void CutBlockStack(BlockStack& blocks, INT32 nDepth) {
    const size_t keep = nDepth > 0 ? static_cast<size_t>(nDepth) : 0;
    if (blocks.size() > keep) blocks.resize(keep);
}
