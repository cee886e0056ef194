#include "townmap/MapWalk.h"

#include <climits>

#include "platform/core/FileRead.h"
#include "platform/core/Paths.h"
#include "platform/ui/WindowBackend.h"
#include "townmap/MapEventLabel.h"
#include "townmap/MapFile.h"
#include "townmap/MapGeometry.h"

namespace {

// Stands in while the view has given no host: nothing is shown, no message is let through.
class CNoMapHost : public CMapWalkHost {
public:
    void PresentPicture(const SurfacePtr&) override {}
    void PumpMessage() override {}
    BOOL IsShuttingDown() const override { return FALSE; }
    CString GetDataDir() const override { return CString(); }
};

int NormalFacing(int nFacing) { return (nFacing % 4 + 4) % 4; }

}  // namespace

CMapWalk::CMapWalk() = default;
CMapWalk::~CMapWalk() = default;

CMapWalkHost& CMapWalk::Host() const {
    static CNoMapHost noHost;
    return m_pHost ? *m_pHost : noHost;
}

SIZE CMapWalk::ScreenSize() const { return Host().GetScreenSize(); }

BOOL CMapWalk::LoadMap(const CString& strName) {
    // The name is taken before the file is opened: it names the script of the map's events.
    m_strMapName = strName;
    // A name that leaves the data folder, or a file larger than any map, opens nothing.
    if (!StaysInsideFolder(strName)) return FALSE;
    const FileRead file = ReadWholeFile(Host().GetDataDir() + strName + ".mmp", MaxMapFileSize());
    if (file.status != FileReadStatus::read) return FALSE;
    MapFileData map;
    switch (ParseMapFile(file.bytes.data(), file.bytes.size(), &map)) {
        case MMP_OK: break;
        case MMP_BAD_MAGIC: return TRUE;  // no map file: the previous grid and size stay
        default: return FALSE;            // a map file cut short or broken: the previous grid stays
    }
    m_dwMapTag = map.dwTag;
    m_nWidth = map.nWidth;
    m_nHeight = map.nHeight;
    m_pCells = std::move(map.cells);
    return TRUE;
}

BOOL CMapWalk::StepForward() {
    static constexpr int kDx[4] = {0, 1, 0, -1};
    static constexpr int kDy[4] = {-1, 0, 1, 0};
    m_nGuideEntry = -1;
    const int x = m_nX, y = m_nY;
    const long long nx = static_cast<long long>(x) + kDx[Facing()], ny = static_cast<long long>(y) + kDy[Facing()];
    // A place no int holds lies outside every grid: a wall.
    if (nx < INT_MIN || nx > INT_MAX || ny < INT_MIN || ny > INT_MAX) return FALSE;
    m_nX = static_cast<int>(nx);
    m_nY = static_cast<int>(ny);
    if (GetCell(0, 0) == 1) {
        m_nX = x;
        m_nY = y;
        return FALSE;
    }
    m_nArrowTarget = -1;
    m_nWalkFrame = (m_nWalkFrame + 1) % 4;
    return TRUE;
}

void CMapWalk::Turn(int nDirection) { m_nFacing = NormalFacing(Facing() + (nDirection < 0 ? -1 : 1)); }

void CMapWalk::TurnHeading(BOOL bRight) {
    m_nHeading += bRight ? 1 : -1;
    if (m_nHeading >= 4) m_nHeading = 0;
    if (m_nHeading <= -1) m_nHeading = 3;
}

CString CMapWalk::BuildEventLabel(BOOL bExamine) const {
    return BuildMapEventLabel(m_strMapName, GetCell(0, 0), m_nX, m_nY, bExamine);
}

void CMapWalk::SetPosition(int x, int y) {
    m_nX = x;
    m_nY = y;
}

void CMapWalk::SetFacing(int nFacing) { m_nFacing = NormalFacing(nFacing); }

void CMapWalk::SetPlace(int x, int y, int nFacing) {
    SetPosition(x, y);
    SetFacing(nFacing);
}

void CMapWalk::GetPosition(int* pX, int* pY) const {
    if (pX) *pX = m_nX;
    if (pY) *pY = m_nY;
}

void CMapWalk::GetPlace(int* pX, int* pY, int* pFacing) const {
    GetPosition(pX, pY);
    if (pFacing) *pFacing = m_nFacing;
}

void MapClientRectOnScreen(RECT& rc) {
    POINT origin;
    ClientToScreen(&origin);
    rc = RECT{origin.x, origin.y, origin.x + kMapViewWidth, origin.y + kMapViewHeight};
}
