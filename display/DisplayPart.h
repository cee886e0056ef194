#pragma once
// The display's share of the engine view: the primary surface and its clipper, the composition
// and choice surfaces, the system images and work surfaces, the text surfaces and the message
// window, the click-wait icon, and what presenting needs to know between calls.
#include <array>
#include <memory>
#include <optional>

#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SurfaceFormat.h"

class CAsqPlayer;

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct DisplayStartValues {
    // The region of the next present: 0 whole screen, 1 message window, 2 m_rcDirty, 3 the
    // command-panel choice area. Every present resets it to 0.
    int m_nDirtyMode = 0;
    RECT m_rcDirty{0, 0, 640, 480};
    // Never set by the engine: a present returns at once while it is 1.
    BOOL m_bNoPresent = FALSE;
};

struct CDisplayPart : DisplayStartValues {
    void ResetStartValues() { static_cast<DisplayStartValues&>(*this) = DisplayStartValues{}; }

    static constexpr int kWorkSurfaces = 5;

    SurfacePtr m_pPrimary;
    SurfacePtr m_pBackBuffer;  // full screen only
    ClipperPtr m_pClipper;     // kept in full screen; a window's goes to the primary
    SurfacePtr m_pComposeSurface;
    SurfacePtr m_pChoiceSurface;
    SurfacePtr m_pImgStext;
    SurfacePtr m_pImgSsen;
    SurfacePtr m_pImgSgsen;
    SurfacePtr m_pImgSmenu;
    SurfacePtr m_pMenuBackSurface;
    SurfacePtr m_pSpareSurface;  // never created
    std::array<SurfacePtr, kWorkSurfaces> m_pWorkSurface;  // the fifth is never created
    SurfacePtr m_pMsgSurface;      // window mode: the size of "stext"
    SurfacePtr m_pMsgSurfaceFull;  // novel mode: 640 x 480
    SurfacePtr m_pMsgWndBack;      // the translucent window background
    // Width of "stext" and half its height.
    int m_nMsgWndW = 0;
    int m_nMsgWndH = 0;
    // The click-wait icon "swait.asq"; made by the first display creation.
    std::shared_ptr<CAsqPlayer> m_asqWait;
    CFont m_fontMessage;

    // Set while a restart rebuilds the display on the existing display object.
    BOOL m_bKeepDirectDraw = FALSE;
    // Set while a rebuild after lost surfaces runs: the present inside it does not rebuild again.
    BOOL m_bRebuilding = FALSE;
    // The format a window's surfaces take, kept while full screen asks for 24 bits.
    std::optional<DisplayFormat> m_windowFormat;
};
