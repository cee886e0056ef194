#pragma once
// What a virtual VRAM asks of the engine view that owns it: the archives, the screen size of the
// settings file, the save and load page drawn into layer 0, and the portrait board drawn into
// "MUGBG" backgrounds. The defaults stand for a view without any of them.
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

class CArcFile;

class CSceneHost {
public:
    virtual ~CSceneHost() = default;

    // Archive "00" (images; the display's image archive unless overridden) and "05" (animations).
    virtual CArcFile* ImageArchive();
    virtual CArcFile* AnimArchive() { return nullptr; }
    // g_nScreenWidth x g_nScreenHeight of the settings file.
    virtual SIZE ScreenSize() { return SIZE{640, 480}; }
    // The save and load page surface, null while it does not exist.
    virtual SurfacePtr SavePageSurface() { return nullptr; }
    // Draws page nPage (the fourth character of the background name read as a number, minus 1)
    // into the save and load page surface.
    virtual void DrawSavePage(int nPage) { (void)nPage; }
    // Draws the portrait board into a freshly loaded "MUGBG" background.
    virtual void DrawPortraitBoard(const SurfacePtr& pBackground) { (void)pBackground; }
};
