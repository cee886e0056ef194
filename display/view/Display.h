#pragma once
// The display's engine functions: the two display modes and their rebuilds, the system images,
// and presenting the screen.
#include <memory>

#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

class CVornithView;
struct CEngineRegistry;

// The display object of the current mode; null while no display exists.
extern std::unique_ptr<CDirectDraw> g_pDD;

void RegisterDisplay(CEngineRegistry& registry);

// Start-up: the shuffled order of the tile dissolve (once per run).
void BuildTileOrder(CVornithView& v);

// The display of the mode g_bFullScreen names, then the system images.
void InitDisplay(CVornithView& v);
// The display object (unless kept), the primary surface and the clipper of one mode, and the
// frame's shape. Both return 1.
BOOL CreateWindowedDisplay(CVornithView& v);
BOOL CreateFullScreenDisplay(CVornithView& v);
// Everything InitDisplay made, the display object included.
void ReleaseDisplay(CVornithView& v);
// Every surface the view owns and every scene's surfaces; the display object and the primary
// stay.
void ReleaseSurfaces(CVornithView& v);
// The system images, the work and text surfaces, the colour keys and the pixel-format record;
// every scene restored and its animations started again.
void LoadSystemImages(CVornithView& v);
// Switches to the other mode, keeping the typed text (refused while a movie plays).
void ToggleScreenMode(CVornithView& v);
// Rebuilds the display in the mode it is in (after lost surfaces or a changed display mode).
void RebuildDisplaySameMode(CVornithView& v);
// The current text layer into a 640x480 bitmap selected into a new memory context (*pMemDC);
// returns the object the bitmap replaced there.
HGDIOBJ SaveTextToBitmap(CVornithView& v, HDC* pMemDC, CBitmap& bitmap);
// Copies the bitmap back into the text surface of the current layout and deletes the context.
void RestoreTextFromBitmap(CVornithView& v, HDC memDC, HGDIOBJ oldObject);
// Restarts the drawing scene's background animation.
void StartBGAnim(CVornithView& v);
// Whether drawing can run: the display is built and the composition surface exists (a display
// being rebuilt lets timer jobs run inside its message boxes).
BOOL IsDisplayDrawable(CVornithView& v);

// Composes and shows the region of the dirty mode; the result is ignored by callers.
int PresentScreen(CVornithView& v);
// Shows one rectangle of the composed screen (dirty mode 2), unless a choice box is on screen
// or text is being typed.
void PresentRect(CVornithView& v, const RECT& rc);
// Shows rectangle rc of a finished 640x480 surface directly: 0, or -1 when refused.
int PresentBackBuffer(CVornithView& v, const SurfacePtr& pSource, const RECT& rc);
// One frame of the click-wait icon at (565, 445), only while waiting for a click.
void AnimateWaitIcon(CVornithView& v);
// The view's client rectangle in screen coordinates.
void GetScreenClientRect(CVornithView& v, RECT* pRect);

// Timed effects: once the shutdown flag is set an effect loop stops at its next step, sets
// GS_CLOSING and returns without advancing (true here).
bool EffectStopsForShutdown();
// Ends one step of an effect loop that lets no message through: a request to end the program is
// taken (the shutdown flag is then set), and a millisecond passes, so that the loop's clock moves
// on any clock.
void PaceUnpumpedStep();
