#pragma once
// Text blocks (novel mode over the whole screen for the lines of a block) and the novel font and
// grid.
class CScriptLine;
class CVornithView;

// Opcode 71: opens the block, darkens the scene to half and enters novel mode; -1 after the fatal
// error of a command without its block.
int CmdTextBlock(CVornithView& v, const CScriptLine& line);
// The "}" of a text block (the block is on top of the stack): back to the message window, the
// scene brightened again.
int EndTextBlock(CVornithView& v);
// Opcode 72: 1 is "ＭＳ 明朝", anything else "ＭＳ ゴシック".
int CmdFont(CVornithView& v, const CScriptLine& line);
// Opcode 73: the novel font's size.
int CmdFontSize(CVornithView& v, const CScriptLine& line);
// Opcode 74: the novel grid's columns and rows (the font stays).
int CmdNovelGrid(CVornithView& v, const CScriptLine& line);
