// The engine's own images and work surfaces, made after every display creation, and the
// restart of the scenes on the new display.
#include <algorithm>

#include "display/PixelFormat.h"
#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineArchives.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "save/view/Save.h"
#include "scene/AsqPlayer.h"
#include "scene/view/SceneCommands.h"
#include "text/view/Text.h"

namespace {

// The display pixel-format record from the composition surface's masks.
void FillPixelFormatRecord(const SurfacePtr& pCompose) {
    DDSURFACEDESC2 ddsd;
    // A successful lock fills ddsd with the surface's description, including its colour masks.
    // With no surface or a failed lock the function returns early and the format record keeps its
    // earlier values.
    if (!pCompose || pCompose->Lock(nullptr, &ddsd, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK) return;
    const DDPIXELFORMAT& pf = ddsd.ddpfPixelFormat;
    SetDisplayPixelFormat(pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
    pCompose->Unlock();
}

}  // namespace

// The order matters: the colour keys are measured on "ssen" before "smenu" takes the green one,
// and the surfaces are made before the scenes are restored and the choices drawn.
void LoadSystemImages(CVornithView& v) {
    CDisplayPart& d = v.m_display;
    d.m_pImgStext = LoadGpsSurface("stext", nullptr, &g_arcImage);
    d.m_pImgSsen = LoadGpsSurface("ssen", nullptr, &g_arcImage);
    d.m_pImgSgsen = LoadGpsSurface("sgsen", nullptr, &g_arcImage);

    // The keys in the display's format, measured on "ssen": black, then green, then white.
    const DWORD black = SurfaceColorMatch(d.m_pImgSsen, RGB(0, 0, 0));
    g_ckBlack = DDCOLORKEY{black, black};
    g_ckGreen = DDCOLORKEY{SurfaceColorMatch(d.m_pImgSsen, RGB(0, 255, 0)), black};
    g_ckWhite = DDCOLORKEY{SurfaceColorMatch(d.m_pImgSsen, RGB(255, 255, 255)), black};

    // The player object is made once and kept across display creations, while its script and
    // images are loaded again each time.
    if (!d.m_asqWait) d.m_asqWait = std::make_shared<CAsqPlayer>();
    d.m_asqWait->Load("swait.asq", &g_arcAnim, &g_arcImage);
    d.m_asqWait->m_bPlaying = TRUE;

    d.m_pImgSmenu = LoadGpsSurface("smenu", nullptr, &g_arcImage);
    if (d.m_pImgSmenu) d.m_pImgSmenu->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);

    CreateOffscreenSurface(&d.m_pMenuBackSurface, 0, 0);
    for (int i = 0; i < 4; ++i) CreateOffscreenSurface(&d.m_pWorkSurface[static_cast<size_t>(i)], 0, 0);
    CreateWindowTextSurface(v);
    CreateNovelTextSurface(v);
    // Dropped first, so that a window without a size leaves no surface of the earlier display
    // behind.
    d.m_pMsgWndBack.reset();
    if (d.m_nMsgWndW > 0 && d.m_nMsgWndH > 0) CreateOffscreenSurface(&d.m_pMsgWndBack, d.m_nMsgWndW, d.m_nMsgWndH);
    DrawSaveLoadPage(v, 0);
    CreateOffscreenSurface(&d.m_pComposeSurface, 0, 0);
    CreateOffscreenSurface(&d.m_pChoiceSurface, 0, 0);
    // Composition below reads the record (16-bit blends), so it is filled before the scenes come
    // back rather than after them.
    FillPixelFormatRecord(d.m_pComposeSurface);
    v.m_text.m_nChoiceHover = 0;
    v.m_text.m_nSubChoiceHover = 0;
    // Set before DrawChoices at the end, since the choice surface has just been made anew.
    v.m_text.m_bChoiceFullRedraw = TRUE;

    for (int i = 0; i < g_nSceneCount && i < CScenePart::kMaxScenes; ++i) {
        CScene* scene = v.m_scene.m_pScene[static_cast<size_t>(i)].get();
        if (!scene) continue;
        scene->Restore();
        // The playing flag goes back on before StartLayerAnim is called below.
        if (scene->m_bAnimWasPlaying) scene->m_animLayer.m_bPlaying = TRUE;
    }
    StartLayerAnim(v);
    StartBGAnim(v);
    if (CScene* shown = v.m_scene.m_pDisplayScene)
        for (int i = 0; i < shown->m_nCharCount; ++i) StartCharaAnim(v, i);
    DrawChoices(v);
}

// Rewinds the drawing scene's background animation to frame 0 and marks it as playing. An
// animation without frames is left stopped.
void StartBGAnim(CVornithView& v) {
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) return;
    CAsqPlayer& anim = scene->m_animBG;
    anim.m_bPlaying = FALSE;
    if (!anim.HasFrames()) return;
    anim.m_nFrame = 0;
    anim.m_bPlaying = TRUE;
    // In novel mode or a lasting present mode the animation stays marked as playing, but no timer
    // is started here.
    if (v.m_text.m_bNovelMode || scene->m_nPresentMode != PM_NORMAL) return;
    // A negative frame time is raised to 0 before the cast, as -1 would become 4294967295 as a
    // UINT.
    StartTimer(v, TMR_BG_ANIM, static_cast<UINT>(std::max(anim.GetFrameTime(0), 0)));
}

// The drawing scene is tested before its own surface is read, so the order of the tests must stay.
BOOL IsDisplayDrawable(CVornithView& v) {
    return v.m_host.m_bDisplayReady && v.m_display.m_pComposeSurface && v.m_scene.m_pDrawScene &&
           v.m_scene.m_pDrawScene->m_pComposeSurface;
}
