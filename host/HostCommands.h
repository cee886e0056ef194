#pragma once
// The commands of the framework menus (resources 128 and 146, host/MenuResources.h) as they reach
// the view in WM_COMMAND. The system menu posts the settings and backlog commands; the game
// reaches no other, as no menu is ever shown.
#include "platform/core/Types.h"

class CCmdUI;
class CVornithView;

enum : UINT {
    ID_TOGGLE_SCREEN = 32772,
    ID_SETTINGS = 32781,
    ID_BACKLOG = 32782,
    ID_BACK_TO_CHOICE = 32792,
    ID_AUTOPLAY_START = 32793,
    ID_AUTOPLAY_STOP = 32794,
    ID_RESTART = 32795,
    // Handled by the application.
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
};

// WM_COMMAND to the view: runs the command of id; the application's commands go on to it, other
// ids do nothing. A restart asked for inside a running handler waits until it has returned
// (CVornithView::DeferRestart).
void OnViewCommand(CVornithView& v, UINT id);
// The update handlers of the commands: TRUE when id has one (it then enabled or disabled the
// command through pCmdUI).
BOOL OnViewUpdateCmdUI(CVornithView& v, CCmdUI* pCmdUI);
// The settings dialog filled from the settings; OK takes its values, stores them and applies the
// volumes. Either way the game state goes back to the one the system menu opened in, skipping
// stops and the screen is redrawn with the transparency setting.
void OnSettings(CVornithView& v);
// The backlog viewer: the file is handed to it while it is up and taken back afterwards.
void OnBacklog(CVornithView& v);
