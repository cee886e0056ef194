#pragma once
// The text surfaces, the message window with its translucent background, the choice box, the
// shadowed characters of the typewriter and the message font.
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

class CVornithView;

// The message window's top edge and the fixed left edge of its background sample and dirty
// region (where a 584-pixel "stext" is centred).
inline constexpr int kMsgWndTop = 345;
inline constexpr int kMsgWndSampleX = 28;

void CreateNovelTextSurface(CVornithView& v);
void CreateWindowTextSurface(CVornithView& v);
// Fill the text surface with black; the text cursor goes back to line 0, column 0.
void ClearNovelText(CVornithView& v);
void ClearWindowText(CVornithView& v);
// One character cell with its shadow in RGB(3,3,3); the caller selected font and background mode.
void DrawShadowText(CVornithView& v, HDC hdc, const char* pszText, int x, int y);
// Exactly two bytes, the shadow in RGB(1,1,1); the engine does not call it.
void DrawShadowTextWide(CVornithView& v, HDC hdc, const char* pszText, int x, int y);
// The novel text layer (the dirty rectangle in dirty mode 2) onto the destination, black keyed.
void DrawNovelText(CVornithView& v, const SurfacePtr& pDest);
// Background, text and frame of the message window onto the destination, yOffset rows lower.
void DrawMessageWindow(CVornithView& v, const SurfacePtr& pDest, int yOffset);
// The choice surface onto the composition surface in the current style.
void DrawChoiceBox(CVornithView& v);
// The window background: the screen behind the window mixed with the "stext" panel by the
// trans_rate setting.
void UpdateMessageWindowBack(CVornithView& v);
void CreateMessageFont(CVornithView& v);
