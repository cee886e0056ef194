// Surfaces, layer loading and reloading of a virtual VRAM.
#include "scene/Scene.h"

#include <algorithm>

#include "archive/ArcFile.h"
#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "platform/msg/MessageBox.h"
#include "scene/SceneMessages.h"

namespace {

// The name without its last character; a double-byte character goes whole.
CString WithoutLastCharacter(const CString& name) {
    // Ends up as the start of the last character, so Left cuts just before it: "ab1" gives "ab". A
    // trail byte is skipped with its lead byte, and an empty name stays empty.
    int last = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        last = i;
        if (IsDBCSLeadByte(static_cast<BYTE>(name[i])) && i + 1 < name.GetLength()) ++i;
    }
    return name.Left(last);
}

SurfacePtr BlankSurface(int w, int h, COLORREF cr) {
    SurfacePtr s;
    // An empty size gives a null surface, so callers have to be ready for one.
    if (w <= 0 || h <= 0) return s;
    if (CreateOffscreenSurface(&s, w, h) != DD_OK) return nullptr;
    FillSurface(s, cr);
    return s;
}

}  // namespace

CScene::CScene(CSceneHost* pHost) : m_pHost(pHost ? pHost : &m_defaultHost) {}

CScene::~CScene() { ReleaseSurfaces(); }

SIZE CScene::VisibleScreen() const {
    SIZE sz = m_pHost->ScreenSize();
    // A setting of 800 x 600 becomes 640 x 480; a negative one becomes 0, for which BlankSurface
    // returns null.
    sz.cx = std::clamp<LONG>(sz.cx, 0, kWidth);
    sz.cy = std::clamp<LONG>(sz.cy, 0, kHeight);
    return sz;
}

bool CScene::HasEntry(CArcFile* pArchive, const CString& strName) {
    DWORD offset = 0, size = 0;
    return pArchive && pArchive->Find(strName, offset, size) == 1;
}

void CScene::LoadAnimIfPresent(CAsqPlayer& player, const CString& strName) {
    const CString entry = strName + ".asq";
    // Looked up first because the player's load shows a message box for a missing entry, while an
    // image without an animation is a normal case here.
    if (HasEntry(m_pHost->AnimArchive(), entry))
        player.Load(entry, m_pHost->AnimArchive(), m_pHost->ImageArchive());
    else
        player.Clear();  // no frames left behind to keep a timer and recompositions going
}

void CScene::CreateSurfaces() {
    m_pBGSurface = BlankSurface(kWidth, kHeight, RGB(0, 0, 0));
    CreateOffscreenSurface(&m_pPresentSurface, kWidth, kHeight);
    CreateOffscreenSurface(&m_pComposeSurface, kWidth, kHeight);
    const RECT screen{0, 0, kWidth, kHeight};
    SetSurfaceClipRect(&m_pClipper, &screen);
    // With the clipper attached, blits that reach over the screen edge are cut; without it
    // DirectDraw rejects them.
    if (m_pComposeSurface) m_pComposeSurface->SetClipper(m_pClipper);
}

void CScene::Restore() {
    // Must come before Reload, as it puts a black surface in place of the background. That black
    // stays when no background name is set.
    CreateSurfaces();
    Reload(1);
    Compose(SL_BACKGROUND, -1);
}

// Drops the surfaces but keeps the names of background, overlays, window image and characters,
// from which Reload builds them again. The move picture loses its name too and does not come back.
// The animation layer's player is left as it is.
void CScene::ReleaseSurfaces() {
    m_bAnimWasPlaying = m_animLayer.m_bPlaying;
    if (m_pComposeSurface) m_pComposeSurface->SetClipper(nullptr);
    m_pClipper.reset();
    m_pPresentSurface.reset();
    m_pComposeSurface.reset();
    ClearBG();
    ReleaseWindowImage();
    RemoveAllCharacters();
    ClearMovePicture();
}

BOOL CScene::LoadBG(const CString& strName, int nStopAnims) {
    m_pBGSurface.reset();
    m_pBGSurface = LoadGpsSurface(strName, nullptr, m_pHost->ImageArchive());
    // On failure a black surface stands in, while the old name, animations and overlays stay as
    // they were.
    if (!m_pBGSurface) {
        const SIZE screen = VisibleScreen();
        m_pBGSurface = BlankSurface(screen.cx, screen.cy, RGB(0, 0, 0));
        return FALSE;
    }
    m_animBG.ReleaseSurface(nStopAnims);
    m_animLayer.ReleaseSurface(nStopAnims);
    EmptyOverlaySlots();
    // Read after ReleaseSurface, which has cleared the flag if nStopAnims is 1, and before the
    // load below, which clears it in any case. With nStopAnims 0 a running background animation
    // thus goes on in the new background, provided that one has frames.
    const BOOL bWasPlaying = m_animBG.m_bPlaying;
    LoadAnimIfPresent(m_animBG, strName);
    if (nStopAnims == 0 && m_animBG.HasFrames()) m_animBG.m_bPlaying = bWasPlaying;
    m_strBGName = strName;
    CString upper = strName;
    upper.MakeUpper();
    if (upper.Right(5) == CString("MUGBG")) DrawPortraitBoard();
    return TRUE;
}

BOOL CScene::LoadMugBG(const CString& strName) {
    m_pBGSurface = LoadGpsSurface(strName, nullptr, m_pHost->ImageArchive());
    if (!m_pBGSurface) {
        const SIZE screen = VisibleScreen();
        m_pBGSurface = BlankSurface(screen.cx, screen.cy, RGB(0, 0, 0));
        return FALSE;
    }
    m_animBG.ReleaseSurface(1);
    m_animLayer.ReleaseSurface(1);
    EmptyOverlaySlots();
    // The name is fixed whatever strName was, so a later Reload asks for "mugbg" and, through
    // LoadBG, draws the board as well.
    m_strBGName = "mugbg";
    return TRUE;
}

void CScene::EmptyOverlaySlots() {
    // Goes through all slots, not just those counted, because Reload takes any slot with a name as
    // an overlay to load.
    for (SceneOverlay& o : m_aSabun) {
        o.m_anim.ReleaseSurface(1);
        o.m_pSurface.reset();
        o.m_rcDest = RECT{};
        o.m_strName.Empty();
    }
}

void CScene::DrawPortraitBoard() {
    if (m_pBGSurface) m_pHost->DrawPortraitBoard(m_pBGSurface);
}

// Unlike EmptyOverlaySlots this keeps the names, so overlays dropped by ReleaseSurfaces can return
// through Reload.
void CScene::ClearBGSabun() {
    for (int i = 0; i < m_nSabunCount; ++i) {
        SceneOverlay& o = m_aSabun[static_cast<size_t>(i)];
        o.m_pSurface.reset();
        o.m_anim.ReleaseSurface(1);
        o.m_rcDest = RECT{};
    }
    m_nSabunCount = 0;
}

void CScene::ClearBG() {
    ClearBGSabun();
    m_pBGSurface.reset();
    m_animBG.Clear();
}

BOOL CScene::AddBGSabun(const CString& strName) {
    if (m_nSabunCount >= kMaxSabun) return FALSE;
    SceneOverlay& o = m_aSabun[static_cast<size_t>(m_nSabunCount)];
    // A placeholder has no origin: it goes to the top-left corner.
    LONG origin[2] = {0, 0};
    o.m_pSurface = LoadGpsSurface(strName, origin, m_pHost->ImageArchive());
    o.m_strName = strName;
    LoadAnimIfPresent(o.m_anim, strName);
    // The count has not gone up yet, so the next overlay reuses this slot. Until then the name
    // stays in it, and Reload tries it again.
    if (!o.m_pSurface) {
        AfxMessageBox(kMsgSabunLoadFailed);
        return FALSE;
    }
    // An image of 200 x 100 with origin (40, 60) gets the rectangle (40, 60) to (240, 160).
    o.m_rcDest = RECT{origin[0], origin[1], origin[0] + o.m_pSurface->Width(), origin[1] + o.m_pSurface->Height()};
    ++m_nSabunCount;
    return TRUE;
}

BOOL CScene::AddCharacter(const CString& strName, int nPosCode, int nStopAnims) {
    if (m_nCharCount >= kMaxChars) return FALSE;
    SceneCharacter& c = m_aChar[static_cast<size_t>(m_nCharCount)];
    // Counted before loading: a missing image still takes the slot, with a white box of 100 x 300
    // in its place. FALSE therefore means only that all slots are taken.
    ++m_nCharCount;
    c.m_pWork.reset();
    c.m_pImage = LoadGpsSurface(strName, nullptr, m_pHost->ImageArchive());
    if (!c.m_pImage) c.m_pImage = BlankSurface(100, 300, RGB(255, 255, 255));
    if (c.m_pImage) c.m_pImage->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);

    // Saved here because loading the new animation stops the player.
    const BOOL bWasPlaying = c.m_animA.m_bPlaying;
    c.m_animA.ReleaseSurface(nStopAnims);
    c.m_animB.ReleaseSurface(nStopAnims);
    c.m_pMask.reset();
    // The archive is searched with the extension, the loader is given the name without it. A
    // character without this entry has a null mask.
    if (HasEntry(m_pHost->ImageArchive(), strName + "z.gps"))
        c.m_pMask = LoadGpsSurface(strName + "z", nullptr, m_pHost->ImageArchive());
    // Poses of one figure differ in their last character and share one animation.
    LoadAnimIfPresent(c.m_animA, WithoutLastCharacter(strName));
    if (nStopAnims == 0 && c.m_animA.HasFrames()) c.m_animA.m_bPlaying = bWasPlaying;

    c.m_nWidth = c.m_pImage ? c.m_pImage->Width() : 0;
    c.m_nHeight = c.m_pImage ? c.m_pImage->Height() : 0;
    c.m_nPosCode = nPosCode;
    // The image is centred on column 320, 110 or 530: 200 wide with code 1 starts at 10, and 300
    // wide at -40. Any other code leaves the x the slot had before.
    switch (nPosCode) {
        case 0: c.m_nX = 320 - c.m_nWidth / 2; break;
        case 1: c.m_nX = 110 - c.m_nWidth / 2; break;
        case 2: c.m_nX = 530 - c.m_nWidth / 2; break;
        default: break;
    }
    c.m_strName = strName;
    return TRUE;
}

// Name and position code stay in the slot, since Reload needs both after ReleaseSurfaces.
void CScene::ReleaseCharacter(SceneCharacter& c) {
    if (c.m_pImage) c.m_pImage->SetColorKey(DDCKEY_SRCBLT, nullptr);
    c.m_pImage.reset();
    c.m_pMask.reset();
    c.m_pWork.reset();
    c.m_animA.Clear();
    c.m_animB.Clear();
    c.m_nWidth = 0;
    c.m_nHeight = 0;
}

void CScene::RemoveLastCharacter() {
    if (m_nCharCount <= 0) return;
    SceneCharacter& c = m_aChar[static_cast<size_t>(m_nCharCount - 1)];
    ReleaseCharacter(c);
    // Without this Reload would bring the removed character back.
    c.m_strName.Empty();
    --m_nCharCount;
}

void CScene::RemoveAllCharacters() {
    for (int i = 0; i < m_nCharCount; ++i) ReleaseCharacter(m_aChar[static_cast<size_t>(i)]);
    m_nCharCount = 0;
}

BOOL CScene::LoadAnimLayer(const CString& strName, int) {
    m_animLayer.ReleaseSurface(1);
    LoadAnimIfPresent(m_animLayer, strName);
    // Stored before the result is known, so Reload tries a failed name again.
    m_strAnimName = strName;
    // The old sheet was released above, so a sheet found here can only come from this load.
    if (!m_animLayer.HasSheet()) {
        AfxMessageBox(kMsgAnimeLoadFailed);
        return FALSE;
    }
    return TRUE;
}

BOOL CScene::LoadWindowImage(const CString& strName) {
    m_pWndSurface.reset();
    m_pWndSurface = LoadGpsSurface(strName, nullptr, m_pHost->ImageArchive());
    m_strWndName = strName;
    if (!m_pWndSurface) {
        AfxMessageBox(kMsgWndLoadFailed);
        return FALSE;
    }
    return TRUE;
}

void CScene::ReleaseWindowImage() { m_pWndSurface.reset(); }

BOOL CScene::SetMovePicture(const CString& strName, int x, int y) {
    m_pMoveSurface.reset();
    m_strMoveName = strName;
    m_pMoveSurface = LoadGpsSurface(strName, nullptr, m_pHost->ImageArchive());
    if (!m_pMoveSurface) {
        AfxMessageBox(kMsgMoveInitFailed);
        return FALSE;
    }
    // The position changes only on success; after a failure the new name stands with the old
    // position.
    m_nMoveX = x;
    m_nMoveY = y;
    return TRUE;
}

void CScene::ClearMovePicture() {
    m_pMoveSurface.reset();
    m_strMoveName.Empty();
    m_nMoveX = 0;
    m_nMoveY = 0;
}

void CScene::Reload(int nStopAnims) {
    // The names are copied first because LoadBG empties every overlay slot. LoadBG also drops the
    // animation layer's sheet, so that layer has to be loaded after the background.
    std::array<CString, kMaxSabun> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = m_aSabun[i].m_strName;
    if (!m_strBGName.IsEmpty()) LoadBG(m_strBGName, nStopAnims);
    // LoadBG leaves the count alone; from 0 the overlays fill the slots from the front, so names
    // in slots 0 and 2 end up in 0 and 1.
    m_nSabunCount = 0;
    for (const CString& name : names)
        if (!name.IsEmpty()) AddBGSabun(name);
    if (!m_strWndName.IsEmpty()) LoadWindowImage(m_strWndName);
    if (!m_strAnimName.IsEmpty()) LoadAnimLayer(m_strAnimName);
    // Characters move down into free slots, so the names are taken first, as the overlays' are.
    std::array<std::pair<CString, int>, kMaxChars> chars;
    for (size_t i = 0; i < chars.size(); ++i) {
        chars[i] = {m_aChar[i].m_strName, m_aChar[i].m_nPosCode};
        // Emptied because characters may move: if those in slots 0 and 2 move to 0 and 1, a name
        // left in slot 2 would be loaded as a duplicate by the next Reload.
        m_aChar[i].m_strName.Empty();
    }
    m_nCharCount = 0;
    for (const auto& [name, code] : chars)
        if (!name.IsEmpty()) AddCharacter(name, code, nStopAnims);
}
