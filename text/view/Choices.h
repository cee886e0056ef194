#pragma once
// Choice menus: the choice command, drawing in the three styles, hover, keys, confirming and
// leaving a sub-list (DrawChoices: text/view/Text.h).
#include "platform/core/Types.h"

class CScriptLine;
class CVornithView;

// Opcodes 29 (buttons), 61 (text lines under the novel text) and 66 (the command panel). Leaves
// the program counter on the end-of-choice line and waits in GS_CHOICE.
int CmdSelect(CVornithView& v, const CScriptLine& line);
// A click or Enter: picks the hovered item (and ends the choice, or opens the item's sub-list).
void ConfirmChoice(CVornithView& v);
// Left in a sub-list: back to the top-level list with the opened item hovered; at the top level
// the menu and window are hidden until the next click.
void LeaveSubChoice(CVornithView& v);
// Frees the list and its sub-lists; no keyboard selection.
void ClearChoices(CVornithView& v);
// Back to the title: the list, its hit rectangles, the choice flags and the hovers all gone.
void AbandonChoice(CVornithView& v);
// The pointer moved to pt (screen coordinates of the 640 x 480 picture).
void UpdateChoiceHover(CVornithView& v, POINT pt);
// A key in GS_CHOICE: Up, Down, Enter and Left.
void ChoiceKeyDown(CVornithView& v, UINT vk);
