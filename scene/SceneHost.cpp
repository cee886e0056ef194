/*
 * Forwards the default image archive request to the display code, which the header need not
 * include.
 */
#include "scene/SceneHost.h"

#include "display/GpsSurface.h"

CArcFile* CSceneHost::ImageArchive() { return GetImageArchive(); }
