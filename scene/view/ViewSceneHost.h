#pragma once
// What the virtual VRAMs ask of the engine view: the archives "00" and "05", the screen size of
// "aecfg", the save and load page and the portrait board.
#include "scene/SceneHost.h"

class CVornithView;

class CViewSceneHost : public CSceneHost {
public:
    explicit CViewSceneHost(CVornithView& v) : m_view(v) {}

    CArcFile* ImageArchive() override;
    CArcFile* AnimArchive() override;
    SIZE ScreenSize() override;
    SurfacePtr SavePageSurface() override;
    void DrawSavePage(int nPage) override;
    void DrawPortraitBoard(const SurfacePtr& pBackground) override;

private:
    CVornithView& m_view;
};
