#pragma once
// The view's handlers of the framework menu's own commands: restart, back to the previous choice
// and auto-play, with their update handlers. No menu of the game shows them; they run when the
// command is posted to the view.
#include "platform/core/Types.h"

class CCmdUI;
class CVornithView;

// Ends a movie, stops every timer slot (the script's, the CD loop's and the town map's),
// releases the surfaces, the primary, the engine, the sound device and the keyboard, and runs
// start-up again on the same window and display object: slot 40 then loads the scripts and
// starts autorun.acd anew. The variable store and the call and block stacks are left as they are.
void OnRestart(CVornithView& v);
// Loads the slot named by one blank, presents, puts a held snapshot back into the text surface
// and runs the script.
void OnBackToChoice(CVornithView& v);
// The snapshot's context and bitmap deleted (the engine's release).
void DeleteSnapshot(CVornithView& v);
// Enabled only while a snapshot is held and the script runs.
void OnUpdateBackToChoice(CVornithView& v, CCmdUI* pCmdUI);
// Skipping on, then what a click does in the current state.
void OnAutoPlayStart(CVornithView& v);
void OnAutoPlayStop(CVornithView& v);
// Enabled while no Ctrl key is held (start) or while one is (stop); the poll sets m_bSkipping.
void OnUpdateAutoPlayStart(CVornithView& v, CCmdUI* pCmdUI);
void OnUpdateAutoPlayStop(CVornithView& v, CCmdUI* pCmdUI);
