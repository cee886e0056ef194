#pragma once
// The host's own steps of start-up and shutdown.
class CVornithView;

// The keyboard device on the view's window; its state is read once.
void CreateKeyboard(CVornithView& v);
void ReleaseKeyboard(CVornithView& v);
// The sixteen cursors of the data folder ("cursor%02d" + ".ani", else ".cur").
void LoadCursors(CVornithView& v);
void DestroyCursors(CVornithView& v);
// The user's font-smoothing setting is kept for the exit; smoothing is on while the game runs.
void SaveAndEnableFontSmoothing(CVornithView& v);
void RestoreFontSmoothing(CVornithView& v);
// Frees the run-time engine objects (scripts, scenes, sound, fonts, backlog); the destructor and
// the restart command.
void ReleaseEngine(CVornithView& v);
