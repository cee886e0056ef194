#pragma once
// Click maps: choosing by pointing at the picture, each area painted in its own colour on a second
// picture the size of the screen.
#include "platform/core/Types.h"

class CDibImage;
class CScriptLine;
class CVornithView;

// Opcode 102: loads string argument 0 + ".cmp" from archive "04"; a missing entry, or one cut
// short of its cursor table, is a fatal script error (a picture that does not decode only leaves
// no area to choose).
int LoadClickMap(CVornithView& v, const CScriptLine& line);
// Opcode 103.
int CmdFreeClickMap(CVornithView& v, const CScriptLine& line);
// Opcode 12: waits in GS_REGION_SELECT for the choosing click or Enter.
int CmdClickMapSelect(CVornithView& v, const CScriptLine& line);
// The choosing click or Enter at pt: V := the area there (0 on none) and the script goes on.
void ChooseRegion(CVornithView& v, POINT pt);
// A click at pt in GS_REGION_SELECT: the chosen area shown highlighted, then chosen.
void ClickRegion(CVornithView& v, POINT pt);
// A key in GS_REGION_SELECT with the pointer at pointer (client coordinates): Enter chooses there,
// the arrows move the pointer; every key but Enter keeps it on the screen.
void RegionKeyDown(CVornithView& v, UINT vk, POINT pointer);
// The pointer moved to pt: the hovered area, its cursor, and a present when the area changed.
void UpdateRegionHover(CVornithView& v, POINT pt);
