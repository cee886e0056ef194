#pragma once
// The saves' engine functions used by the host and the display.
#include "platform/gfx/DDraw.h"

class CVornithView;
struct CEngineRegistry;

// The save and load page, laid over the save and load screens; made by DrawSaveLoadPage when
// missing and released with the display's surfaces.
extern SurfacePtr g_pSavePageSurface;

// Registers the save commands.
void RegisterSave(CEngineRegistry& registry);
// Start-up: the system file "0.sav" is created when missing, else read.
void InitSystemSave(CVornithView& v);
// Draws the slots of page nPage into g_pSavePageSurface, creating it when missing.
void DrawSaveLoadPage(CVornithView& v, int nPage);
