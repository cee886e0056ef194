/*
 * Answers the scenes' requests from the engine's globals and passes their page and portrait
 * drawing on to free functions.
 */
#include "scene/view/ViewSceneHost.h"

#include "host/EngineArchives.h"
#include "host/EngineConfig.h"
#include "save/view/Save.h"
#include "scene/PortraitBoard.h"

CArcFile* CViewSceneHost::ImageArchive() { return &g_arcImage; }
CArcFile* CViewSceneHost::AnimArchive() { return &g_arcAnim; }
SIZE CViewSceneHost::ScreenSize() { return SIZE{g_nScreenWidth, g_nScreenHeight}; }
SurfacePtr CViewSceneHost::SavePageSurface() { return g_pSavePageSurface; }
void CViewSceneHost::DrawSavePage(int nPage) { DrawSaveLoadPage(m_view, nPage); }
// Without the leading :: the name would find this one-argument method instead.
void CViewSceneHost::DrawPortraitBoard(const SurfacePtr& pBackground) { ::DrawPortraitBoard(pBackground, &g_arcImage); }
