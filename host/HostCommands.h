#pragma once
// The view's menu commands: the settings dialog and the backlog viewer. The system menu posts
// them to the view as WM_COMMAND.
#include "platform/core/Types.h"

class CVornithView;

enum : UINT {
    ID_SETTINGS = 32781,
    ID_BACKLOG = 32782,
};

// WM_COMMAND to the view: runs the command of id (others are not offered and do nothing).
void OnViewCommand(CVornithView& v, UINT id);
// The settings dialog filled from the settings; OK takes its values, stores them and applies the
// volumes. Either way the game state goes back to the one the system menu opened in, skipping
// stops and the screen is redrawn with the transparency setting.
void OnSettings(CVornithView& v);
// The backlog viewer: the file is handed to it while it is up and taken back afterwards.
void OnBacklog(CVornithView& v);
