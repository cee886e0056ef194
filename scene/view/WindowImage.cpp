// The message-window image: wnd shows it and wnd_erase takes it away, at once or with a fade or
// a wipe over the window's rectangle. The effects let one message through per step.
#include <algorithm>
#include <array>
#include <utility>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/WipeStep.h"
#include "display/view/Display.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "scene/view/SceneCommands.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
constexpr int kDefaultEffect = 6;

enum WindowEffect { WE_NONE = 0, WE_BLACK = 1, WE_WHITE = 2, WE_MOSAIC = 3, WE_GRAY = 4, WE_CROSS = 11 };

bool IsFade(int e) { return (e >= WE_BLACK && e <= WE_GRAY) || e == WE_CROSS; }
bool IsWipe(int e) { return e >= 5 && e <= 10; }

// The effect is read only when it is the line's one expression.
int EffectOf(CVornithView& v, const CScriptLine& line) {
    return line.m_nExprCount == 1 ? EvalValue(v, line.m_astrExpr[0]) : kDefaultEffect;
}

bool Skipped(CVornithView& v) { return IsSkipKeyHeld(v) && v.m_host.m_nAutoEffect == 0; }

UINT EffectSpan(CVornithView& v) {
    const UINT ms = SkipScaled(v, 500);
    return ms == 0 ? 100 : ms;
}

// The window image's rectangle, centred on the screen.
RECT WindowRect(const SurfacePtr& image) {
    const int left = (kScreen.right - image->Width()) / 2, top = (kScreen.bottom - image->Height()) / 2;
    return RECT{left, top, left + image->Width(), top + image->Height()};
}

// The part r of the composition as a surface of r's size (the part off the screen stays black).
SurfacePtr PartOf(const SurfacePtr& compose, const RECT& r) {
    SurfacePtr part;
    if (CreateOffscreenSurface(&part, r.right - r.left, r.bottom - r.top) != DD_OK) return nullptr;
    RECT on;
    if (compose && IntersectRect(&on, &r, &kScreen))
        part->BltFast(static_cast<DWORD>(on.left - r.left), static_cast<DWORD>(on.top - r.top), compose, &on,
                      DDBLTFAST_WAIT);
    return part;
}

// The picture of the window's rectangle laid into the whole-screen copy T and shown.
void ShowInto(CVornithView& v, const SurfacePtr& t, const RECT& r, const SurfacePtr& picture) {
    t->Blt(&r, picture, nullptr, DDBLT_WAIT, nullptr);
    PresentBackBuffer(v, t, kScreen);
}

// After the effect: the scene composed anew and presented.
void Finish(CVornithView& v) {
    v.m_scene.m_pDrawScene->Compose(0, -1);
    PresentScreen(v);
}

// Nothing to show the effect with: the window image goes (when erasing) and the scene is shown.
int EndWithoutEffect(CVornithView& v, bool erasing) {
    if (erasing) v.m_scene.m_pDrawScene->ReleaseWindowImage();
    Finish(v);
    return 0;
}

SurfacePtr ScreenCopy(const SurfacePtr& compose) {
    SurfacePtr t;
    CreateOffscreenSurface(&t, 0, 0);
    // The copy clips whatever lies off the screen, so the window's rectangle can go anywhere.
    ClipperPtr clip;
    SetSurfaceClipRect(&clip, &kScreen);
    if (t) t->SetClipper(clip);
    if (t && compose) CopySurface(t, compose);
    return t;
}

}  // namespace

int FadeTransition(CVornithView& v, const CScriptLine& line, int nEffect) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    const bool erasing = line.m_nOpcode == OP_WND_ERASE;
    const SurfacePtr image = scene.m_pWndSurface;
    if (!image || !scene.m_pComposeSurface) return EndWithoutEffect(v, erasing);
    const RECT r = WindowRect(image);
    SurfacePtr e1, e2, e3;
    DuplicateSurface(&e1, image);
    DuplicateSurface(&e2, image);
    DuplicateSurface(&e3, image);
    if (!e1 || !e2 || !e3) return EndWithoutEffect(v, erasing);
    if (nEffect == WE_BLACK) FillSurface(e2, RGB(0, 0, 0));
    if (nEffect == WE_WHITE) FillSurface(e2, RGB(255, 255, 255));
    if (nEffect == WE_GRAY) GraySurface(e2);
    if (nEffect == WE_CROSS && erasing) {
        scene.ReleaseWindowImage();
        scene.Compose(0, -1);
    }
    e1 = PartOf(scene.m_pComposeSurface, r);
    const SurfacePtr t = ScreenCopy(scene.m_pComposeSurface);
    if (!e1 || !t) {
        Finish(v);
        return 0;
    }
    if (!Skipped(v)) {
        const DWORD start = GetTickCount(), span = EffectSpan(v);
        for (DWORD now = start; now - start < span; now = GetTickCount()) {
            if (EffectStopsForShutdown()) return -1;
            double x = static_cast<double>(now - start) / span * 255.0;
            if (erasing) x = 255.0 - x;
            if (nEffect == WE_MOSAIC)
                MosaicSurface(e3, image, static_cast<int>(x * 100.0 / 255.0 / 15.0) * 15);
            else if (nEffect == WE_CROSS)
                CrossFade(e3, e1, e2, static_cast<int>(x));
            else
                CrossFade(e3, image, e2, static_cast<int>(255.0 - x));
            ShowInto(v, t, r, e3);
            PumpOneMessage();
        }
    }
    if (erasing) scene.ReleaseWindowImage();
    Finish(v);
    return 0;
}

int WipeTransition(CVornithView& v, const CScriptLine& line, int nEffect) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    const bool erasing = line.m_nOpcode == OP_WND_ERASE;
    const SurfacePtr image = scene.m_pWndSurface;
    if (!image || !scene.m_pComposeSurface) return EndWithoutEffect(v, erasing);
    const RECT r = WindowRect(image);
    SurfacePtr d1;
    DuplicateSurface(&d1, image);
    SurfacePtr d2 = PartOf(scene.m_pComposeSurface, r);
    const SurfacePtr t = ScreenCopy(scene.m_pComposeSurface);
    if (erasing) scene.ReleaseWindowImage();
    scene.Compose(0, -1);
    SurfacePtr d3 = PartOf(scene.m_pComposeSurface, r);
    if (!d1 || !d2 || !d3 || !t) {
        Finish(v);
        return 0;
    }
    const int n = nEffect == 7 || nEffect == 8 || nEffect == 10 ? 20 : 10;
    const bool backward = erasing && nEffect == 10;
    if (backward) std::swap(d2, d3);
    auto drawStep = [&](int f) {
        DrawWipeStep(d1, d2, d3, nEffect, backward ? n - f : f, erasing ? TRUE : FALSE);
        ShowInto(v, t, r, d1);
        PumpOneMessage();
    };
    if (!Skipped(v)) {
        const DWORD start = GetTickCount(), span = EffectSpan(v);
        CopySurface(d1, d2);
        double f = 0;
        int passes = 0;
        do {
            if (EffectStopsForShutdown()) return -1;
            f = std::min(static_cast<double>(GetTickCount() - start) / span * n, static_cast<double>(passes));
            drawStep(static_cast<int>(f));
            ++passes;
        } while (GetTickCount() - start < span);
        for (int rest = static_cast<int>(f); rest < n; ++rest) {
            if (EffectStopsForShutdown()) return -1;
            drawStep(rest);
        }
    }
    Finish(v);
    return 0;
}

namespace {

// Effect 0 composes from nFirstLayer and presents unless held; the fades and wipes run whether
// held or not; any other effect draws nothing now. The line is passed unless the view closed.
int RunWindowEffect(CVornithView& v, const CScriptLine& line, int nEffect, int nFirstLayer) {
    int result = 0;
    if (nEffect == WE_NONE) {
        v.m_scene.m_pDrawScene->Compose(nFirstLayer, -1);
        if (!v.m_scene.m_bHoldDrawing) PresentScreen(v);
    } else if (IsFade(nEffect)) {
        result = FadeTransition(v, line, nEffect);
    } else if (IsWipe(nEffect)) {
        result = WipeTransition(v, line, nEffect);
    }
    if (result < 0) return result;
    NextLine(v);
    return 0;
}

}  // namespace

int CmdShowWindowImage(CVornithView& v, const CScriptLine& line) {
    const int effect = EffectOf(v, line);
    v.m_scene.m_pDrawScene->LoadWindowImage(line.m_astrArg[0]);
    // Another effect shows the image at the next composition.
    return RunWindowEffect(v, line, effect, SL_WINDOW);
}

int CmdEraseWindowImage(CVornithView& v, const CScriptLine& line) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    if (scene.m_strWndName.IsEmpty()) {
        NextLine(v);
        return 0;
    }
    const int effect = EffectOf(v, line);
    scene.m_strWndName.Empty();
    // Effect 0 releases the image here, before the scene is composed without it; a fade or wipe
    // releases it itself, as it shows it going. Any other effect removes only the name, and the
    // image stays until the scene is rebuilt.
    if (effect == WE_NONE) scene.ReleaseWindowImage();
    return RunWindowEffect(v, line, effect, SL_BACKGROUND);
}
