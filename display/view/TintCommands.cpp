// The tint commands fade the drawing scene into a lasting present mode (black, white, red, grey,
// a dimmed black, any colour, a centred picture) and back; the mosaic commands do the same with
// blocks, without letting any message through.
#include <algorithm>
#include <iterator>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "display/view/Display.h"
#include "display/view/EffectLoop.h"
#include "display/view/ScreenTransitions.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "script/Opcodes.h"
#include "script/ScriptLine.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

constexpr int kFullLevel = 255;
constexpr double kMsPerFrame = 16.667;

enum class TintPicture { Black, White, Red, Gray, Picture, Colour };
// Where the fade's level comes from: full, the second expression's percentage (when the line has
// exactly two), the fifth's, or what the out-command left.
enum class TintLevel { Full, ShadePercent, ColourPercent, Kept };

struct TintCommand {
    BYTE nOpcode;
    TintPicture picture;
    int nMode;  // the present mode it leaves
    TintLevel level;
};

constexpr TintCommand kTintCommands[] = {
    {OP_BLACK_OUT, TintPicture::Black, PM_BLEND_BLACK, TintLevel::Full},
    {OP_BLACK_IN, TintPicture::Black, PM_NORMAL, TintLevel::Full},
    {OP_PICTURE_OUT, TintPicture::Picture, PM_PICTURE, TintLevel::Full},
    {OP_PICTURE_IN, TintPicture::Picture, PM_NORMAL, TintLevel::Full},
    {OP_GRAY_OUT, TintPicture::Gray, PM_GRAY, TintLevel::Full},
    {OP_GRAY_IN, TintPicture::Gray, PM_NORMAL, TintLevel::Full},
    {OP_RED_OUT, TintPicture::Red, PM_RED, TintLevel::Full},
    {OP_RED_IN, TintPicture::Red, PM_NORMAL, TintLevel::Full},
    {OP_SHADE_OUT, TintPicture::Black, PM_BLEND_BLACK, TintLevel::ShadePercent},
    {OP_SHADE_IN, TintPicture::Black, PM_NORMAL, TintLevel::Kept},
    {OP_WHITE_OUT, TintPicture::White, PM_WHITE, TintLevel::Full},
    {OP_WHITE_IN, TintPicture::White, PM_NORMAL, TintLevel::Full},
    {OP_COLOR_OUT, TintPicture::Colour, PM_BLEND_COLOR, TintLevel::ColourPercent},
    {OP_COLOR_IN, TintPicture::Colour, PM_NORMAL, TintLevel::Kept},
};

const TintCommand* FindTint(BYTE nOpcode) {
    const auto it = std::find_if(std::begin(kTintCommands), std::end(kTintCommands),
                                 [nOpcode](const TintCommand& c) { return c.nOpcode == nOpcode; });
    return it == std::end(kTintCommands) ? nullptr : it;
}

int Expr(CVornithView& v, const CScriptLine& line, int i) { return EvalValue(v, line.m_astrExpr[i]); }

// The tint picture T, the colour and picture name stored for the present, and the level.
void PrepareTint(CVornithView& v, const CScriptLine& line, const TintCommand& c, const SurfacePtr& tint) {
    CScene& scene = *v.m_scene.m_pDrawScene;
    switch (c.picture) {
        case TintPicture::Black: FillSurface(tint, RGB(0, 0, 0)); break;
        case TintPicture::White: FillSurface(tint, RGB(255, 255, 255)); break;
        case TintPicture::Red: FillSurface(tint, RGB(255, 0, 0)); break;
        case TintPicture::Gray:
            CopySurface(tint, scene.m_pComposeSurface);
            GraySurface(tint);
            break;
        case TintPicture::Picture:
            if (c.nOpcode == OP_PICTURE_OUT) scene.m_strPictureName = line.m_astrArg[0];
            CopySurface(tint, scene.m_pComposeSurface);
            scene.LayPicture(tint);
            break;
        case TintPicture::Colour:
            if (c.nOpcode == OP_COLOR_OUT)
                scene.m_clrTint = RGB(static_cast<BYTE>(Expr(v, line, 1)), static_cast<BYTE>(Expr(v, line, 2)),
                                      static_cast<BYTE>(Expr(v, line, 3)));
            FillSurface(tint, scene.m_clrTint);
            break;
    }
    switch (c.level) {
        case TintLevel::Full: scene.m_nPresentParam = kFullLevel; break;
        case TintLevel::ShadePercent:
            scene.m_nPresentParam = line.m_nExprCount == 2 ? PercentTintLevel(Expr(v, line, 1)) : kFullLevel;
            break;
        case TintLevel::ColourPercent: scene.m_nPresentParam = PercentTintLevel(Expr(v, line, 4)); break;
        case TintLevel::Kept: break;
    }
    scene.m_nPresentMode = c.nMode;
}

// An out-command shows the screen as it was, then renders the scene in its new mode.
void EnterMode(CVornithView& v) {
    StopAnimTimers(v);
    PresentScreen(v);
    v.m_scene.m_pDrawScene->Compose(1, -1);
}

// The scene rendered in its mode and shown; the line passed.
int Finish(CVornithView& v, bool restartAnims) {
    v.m_scene.m_pDrawScene->Present();
    PresentScreen(v);
    if (restartAnims) RestartAnimTimers(v);
    NextLine(v);
    return 0;
}

UINT TintSpan(CVornithView& v, const CScriptLine& line) { return SkipScaledFloat(v, Expr(v, line, 0) * kMsPerFrame); }

}  // namespace

int CmdTintFade(CVornithView& v, const CScriptLine& line) {
    CDisplayPart& d = v.m_display;
    v.m_text.m_bMsgWindowShown = FALSE;
    const bool in = IsFadeInOpcode(line.m_nOpcode);
    StopAnimTimers(v);
    const TintCommand* command = FindTint(line.m_nOpcode);
    CScene* scene = v.m_scene.m_pDrawScene;
    const SurfacePtr drawing = d.m_pWorkSurface[1], tint = d.m_pWorkSurface[2];
    if (!command || !scene) {
        NextLine(v);
        return 0;
    }
    PrepareTint(v, line, *command, tint);
    if (!in) EnterMode(v);

    if (drawing && tint && scene->m_pComposeSurface && !EffectSkipped(v)) {
        const int level = scene->m_nPresentParam;
        CEffectLoop loop(v, TintSpan(v, line));
        while (loop.Next()) {
            const double x = loop.Progress() * level;
            CrossFade(drawing, scene->m_pComposeSurface, tint, in ? static_cast<int>(level - x) : static_cast<int>(x));
            loop.Show(drawing);
        }
        if (loop.ShutDown()) return -1;
    }
    return Finish(v, in);
}

int CmdMosaic(CVornithView& v, const CScriptLine& line) {
    const bool reverse = IsFadeInOpcode(line.m_nOpcode);
    CScene* scene = v.m_scene.m_pDrawScene;
    if (!scene) {
        NextLine(v);
        return 0;
    }
    const bool entering = line.m_nOpcode == OP_MOSAIC_OUT;
    scene->m_nPresentMode = entering ? PM_MOSAIC : PM_NORMAL;
    if (entering) EnterMode(v);

    const SurfacePtr drawing = v.m_display.m_pWorkSurface[1];
    // Neither a skip test nor a message let through: nothing else runs until the blocks are done.
    CEffectLoop loop(v, TintSpan(v, line));
    while (drawing && scene->m_pComposeSurface && loop.Next()) {
        double p = loop.Progress() * 100.0;
        if (reverse) p = 100.0 - p;
        MosaicSurface(drawing, scene->m_pComposeSurface, std::clamp(static_cast<int>(p * 0.1) * 10, 0, 100));
        loop.ShowUnpumped(drawing);
    }
    if (loop.ShutDown()) return -1;
    return Finish(v, !entering);
}
