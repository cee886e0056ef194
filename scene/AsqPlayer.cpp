/*
 * Plays one frame animation cut from a sheet image. A load parses the frame table first and then
 * fetches the sheet that the table names; drawing blits the current frame's part of that sheet.
 * Loading leaves the player stopped at frame 0, and Draw shows nothing until the owner sets
 * m_bPlaying. NextFrame moves m_nFrame whether or not the player is playing, and clears m_bPlaying
 * only when a play-once sequence ends.
 */
#include "scene/AsqPlayer.h"

#include <climits>

#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "platform/msg/MessageBox.h"
#include "scene/SceneMessages.h"

namespace {

// Frame fields are outside data: sums of them are taken wide and kept inside LONG.
RECT OffsetFrame(const AsqFrame& f, long long x, long long y) {
    // Right and bottom are built from these unclamped values, so the frame keeps its size unless
    // an edge leaves the LONG range. With x 100, offset -5 and source columns 10 to 50, the result
    // runs from 95 to 135.
    const long long left = x + f.nOffsetX, top = y + f.nOffsetY;
    return RECT{ClampToLong(left), ClampToLong(top),
                ClampToLong(left + (static_cast<long long>(f.rcSource.right) - f.rcSource.left)),
                ClampToLong(top + (static_cast<long long>(f.rcSource.bottom) - f.rcSource.top))};
}

}  // namespace

int AsqFrameTime(INT32 nDuration) {
    if (nDuration <= 0) return 0;
    const double ms = nDuration * 16.67;
    // The limit is tested while the value is still a double, because converting one beyond INT_MAX
    // to int is undefined.
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

CAsqPlayer::CAsqPlayer(const CString& strName, CArcFile* pArchive) { Load(strName, pArchive); }

CAsqPlayer::~CAsqPlayer() { Clear(); }

BOOL CAsqPlayer::Load(const CString& strName, CArcFile* pArchive, CArcFile* pImages) {
    m_nFrame = 0;
    m_bPlaying = FALSE;
    if (!m_file.LoadFromPack(strName, pArchive)) return FALSE;
    LoadSheet(pImages);
    return m_pSheet ? TRUE : FALSE;
}

BOOL CAsqPlayer::LoadFromFile(const CString& strPath, CArcFile* pImages) {
    m_nFrame = 0;
    m_bPlaying = FALSE;
    if (!m_file.LoadFromFile(strPath)) return FALSE;
    LoadSheet(pImages);
    return m_pSheet ? TRUE : FALSE;
}

void CAsqPlayer::LoadSheet(CArcFile* pImages) {
    m_pSheet.reset();
    m_pSheet = LoadGpsSurface(m_file.SheetName(), nullptr, pImages);
    if (!m_pSheet) {
        AfxMessageBox(CString(kMsgAsqSheetFailed) + m_file.SheetName());
        return;
    }
    m_pSheet->SetColorKey(DDCKEY_SRCBLT, &g_ckGreen);
}

int CAsqPlayer::ReleaseSurface(int nStop) {
    m_pSheet.reset();
    m_nFrame = 0;
    // Any other nStop leaves the flag alone, which lets CScene carry a running animation over to a
    // newly loaded file.
    if (nStop == 1) m_bPlaying = FALSE;
    return nStop;
}

void CAsqPlayer::Clear() {
    if (m_pSheet) m_pSheet->SetColorKey(DDCKEY_SRCBLT, nullptr);
    m_file.Clear();
    m_bPlaying = FALSE;
    m_pSheet.reset();
    m_nFrame = 0;
}

int CAsqPlayer::GetFrameTime(int nIndex) const {
    const int i = nIndex == -1 ? m_nFrame : nIndex;
    if (i < 0 || i >= m_file.FrameCount()) return -1;
    return AsqFrameTime(m_file.Frames()[static_cast<size_t>(i)].nDuration);
}

int CAsqPlayer::Rewind() {
    if (!HasFrames()) return -1;
    m_nFrame = 0;
    return GetFrameTime(0);
}

int CAsqPlayer::NextFrame() {
    const int n = m_file.FrameCount();
    if (n == 0) return kEnded;
    // m_nFrame is public, so it may lie outside the table; such an index counts as frame 0 before
    // the step.
    if (m_nFrame < 0 || m_nFrame >= n) m_nFrame = 0;
    const int previous = GetFrameTime(-1);
    const int loop = m_file.Header().nLoopFrame;
    if (m_nFrame == n - 1) {
        // A loop frame equal to the last frame means play once. Four frames with loop frame 1 run
        // 0 1 2 3 1 2 3; with loop frame 3 they end at 3.
        if (m_nFrame == loop) {
            m_bPlaying = FALSE;
            return kEnded;
        }
        m_nFrame = loop;
    } else {
        ++m_nFrame;
    }
    const int now = GetFrameTime(-1);
    return now == previous ? kUnchanged : now;
}

RECT CAsqPlayer::GetFrameRect() const {
    if (m_nFrame < 0 || m_nFrame >= m_file.FrameCount()) return RECT{};
    return OffsetFrame(m_file.Frames()[static_cast<size_t>(m_nFrame)], 0, 0);
}

RECT CAsqPlayer::Draw(const SurfacePtr& pTarget, int x, int y) const {
    if (!pTarget || !m_pSheet || !m_bPlaying) return RECT{};
    if (m_nFrame < 0 || m_nFrame >= m_file.FrameCount()) return RECT{};
    const AsqFrame& f = m_file.Frames()[static_cast<size_t>(m_nFrame)];
    RECT dest = OffsetFrame(f, x, y);
    RECT src = f.rcSource;
    auto span = [](LONG a, LONG b) { return static_cast<long long>(b) - a; };
    // Blt stretches when the two sizes differ, so a rectangle cut by the clamping must not reach
    // it.
    if (span(dest.left, dest.right) != span(src.left, src.right) || span(dest.top, dest.bottom) != span(src.top, src.bottom))
        return RECT{};  // pushed past the coordinate range: nowhere on any surface
    if (pTarget->Blt(&dest, m_pSheet, &src, DDBLT_KEYSRC | DDBLT_WAIT, nullptr) != DD_OK) return RECT{};
    return dest;
}
