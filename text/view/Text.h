#pragma once
// The text subsystem's engine functions used by the host.
class CDibImage;
class CVornithView;
struct CEngineRegistry;

// Registers the text commands and the slots of the text pause (4) and the click-wait icon (31).
void RegisterText(CEngineRegistry& registry);
// Start-up: the bold fonts, the small font and the message font.
void CreateFonts(CVornithView& v);
// The engine's release: the choices, the fonts and the text-piece queue.
void ReleaseText(CVornithView& v);
// Finishes the pieces of the current message after a click or a timed pause.
void ContinueMessage(CVornithView& v);
// Moves the click-wait icon to its next frame.
void AdvanceWaitIconFrame(CVornithView& v);
// Draws the choice list in the current style onto the choice surface and refills the hit
// rectangles (after every display creation, and as the player moves over it). Harmless whatever
// the list holds: a rebuild or a load calls it after the list is gone.
void DrawChoices(CVornithView& v);
// The click map whose regions are highlighted in state 6; null while none is loaded.
const CDibImage* GetClickMapImage(CVornithView& v);
