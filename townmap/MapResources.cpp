// The town map's pictures: loading, binding the image sets, decoding ahead of the walk and
// releasing.
#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "platform/msg/MessageBox.h"
#include "townmap/MapGeometry.h"
#include "townmap/MapMessages.h"
#include "townmap/MapWalk.h"

namespace {

// Every HUD picture is drawn with the green source key.
SurfacePtr LoadKeyedPicture(const char* pszName) {
    SurfacePtr surface = LoadGpsSurface(pszName);
    // A picture that fails to load is passed back as null, so callers can end up holding an empty
    // surface pointer.
    if (surface) surface->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
    return surface;
}

void MakeWhiteWorkSurface(SurfacePtr* ppSurface) {
    CreateOffscreenSurface(ppSurface, kMapViewWidth, kMapViewHeight);
    FillSurface(*ppSurface, RGB(255, 255, 255));
}

}  // namespace

// Leaves m_nImageSet as it is: after a direct call it is still -1, and PreloadImages returns at
// once until EnsureResources sets it.
void CMapWalk::LoadResources() {
    m_pWorkSurface.reset();
    MakeWhiteWorkSurface(&m_pWorkSurface);
    CreateOffscreenSurface(&m_pOldView, kMapViewWidth, kMapViewHeight);
    CreateOffscreenSurface(&m_pNewView, kMapViewWidth, kMapViewHeight);

    m_pBarFrame = LoadKeyedPicture("smtfrm");
    m_pArrowPad = LoadKeyedPicture("sarrow");
    m_pWalkerSheet = LoadKeyedPicture("MPMAN");
    m_pBarGauge = LoadKeyedPicture("smtbar");
    m_pArrowImage = LoadKeyedPicture("sguide");

    for (int set = 0; set < kMapImageSets; ++set) {
        // Only binds names here; the surfaces come later from PreloadImages. Set 1, slot 5, for
        // example, becomes "mpn" + "c1rn" = "mpnc1rn".
        for (int piece = 0; piece < kMapPiecesPerSet; ++piece) BindPiece(set, piece, kMapPieceSuffixes[piece]);
        // The turn frames belong to neither set, so they are read on one pass only.
        if (set == 0) LoadRotFrames();
    }

    for (int i = 0; i < kMapMaskCount; ++i) m_apMasks[i].Load(kMapMaskNames[i]);
    // Depth counts from 1 in the names but from 0 in the array: depth 1 with k = 2 puts "mpdc1gs"
    // in [0][2].
    for (int depth = 1; depth <= 4; ++depth)
        for (int k = 0; k < 4; ++k)
            m_apGuideArrows[depth - 1][k].Load(CString::Formatted("mpdc%d", depth) + kMapGuideArrowSuffixes[k]);

    m_pAdvSurface = LoadKeyedPicture("s2adv");
    m_pBalloonSurface = LoadKeyedPicture("sballoon");
}

void CMapWalk::EnsureResources() {
    // The set number doubles as the loaded flag, -1 meaning that nothing has been loaded yet.
    if (m_nImageSet != -1) return;
    LoadResources();
    m_nImageSet = 0;
}

void CMapWalk::BindPiece(int nSet, int nPiece, const CString& strSuffix) {
    if (nSet < 0 || nSet >= kMapImageSets || nPiece < 0 || nPiece >= kMapPiecesPerSet) return;
    CGpsImage& image = m_pieces[nSet][nPiece];
    image.LoadHeader(CString(kMapSetPrefixes[nSet]) + strSuffix);
    if (image.GetName().IsEmpty()) AfxMessageBox(kMsgMapImageFailed);
}

void CMapWalk::PreloadImages() {
    if (m_nImageSet < 0 || m_nImageSet >= kMapImageSets) return;
    // One panorama stands for all 66 drawn pieces, because ReleaseSurfaces drops both sets
    // together. While it is decoded, the released HUD pictures are not checked either.
    if (m_pieces[m_nImageSet][MPS_PANORAMA].HasSurface()) return;
    RestoreReleasedSurfaces();
    for (auto& set : m_pieces)
        for (int slot = 0; slot < kMapDrawnPieces; ++slot) set[slot].CreateSurface();
}

void CMapWalk::RestoreReleasedSurfaces() {
    if (!m_pWorkSurface) MakeWhiteWorkSurface(&m_pWorkSurface);
    if (!m_pAdvSurface) m_pAdvSurface = LoadKeyedPicture("s2adv");
    if (!m_pBalloonSurface) m_pBalloonSurface = LoadKeyedPicture("sballoon");
    // The guide's name outlives its surface, which makes the reload possible; an empty name means
    // there is no guide to bring back.
    if (!m_pGuideSurface && !m_strGuideName.IsEmpty()) ReloadGuide();
}

void CMapWalk::ReleaseSurfaces() {
    if (m_pAdvSurface) m_pAdvSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
    if (m_pBalloonSurface) m_pBalloonSurface->SetColorKey(DDCKEY_SRCBLT, nullptr);
    m_pWorkSurface.reset();
    for (auto& set : m_pieces) {
        // The panorama's surface goes too: PreloadImages decodes again only when it is missing.
        set[MPS_PANORAMA].ReleaseSurface();
        // PreloadImages calls CreateSurface on these slots without binding them again, so it
        // relies on the binding outlasting Free. Slots 33 to 36 are skipped because it never
        // decodes them.
        for (int slot = 1; slot < kMapDrawnPieces; ++slot) set[slot].Free();
    }
    m_apMasks[kMapNearFrameMask].Free();
    m_pGuideSurface.reset();
    m_pAdvSurface.reset();
    m_pBalloonSurface.reset();
}

void CMapWalk::ReloadGuide() {
    m_pGuideSurface.reset();
    m_pGuideSurface = LoadKeyedPicture(m_strGuideName);
}
