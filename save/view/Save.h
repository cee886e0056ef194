#pragma once
// The saves' engine functions used by the host and the display.
#include "platform/core/CString.h"
#include "platform/gfx/DDraw.h"

class CVornithView;
class ISaveSlotHeaders;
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
// The title of the last loaded save (m_strSaveTitle), empty while none was loaded; a message's
// "\u" shows it.
const CString& SaveTitle(CVornithView& v);
// The headers of the slot files in the save folder, for the slot captions of choice items.
ISaveSlotHeaders& SaveSlotHeaderReader(CVornithView& v);
