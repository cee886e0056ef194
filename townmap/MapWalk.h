#pragma once
// The town-map walk: the walker's cell and facing on a grid read from a ".mmp" file, the image
// sets the first-person view is built from, the heads-up display's state, and the drawing of
// the view, the display and the turn and walk animations.
#include <memory>
#include <vector>

#include "archive/ArcFile.h"
#include "display/GpsImage.h"
#include "platform/core/CString.h"
#include "platform/gfx/DDraw.h"
#include "townmap/MapPieces.h"
#include "townmap/MapWalkHost.h"

// The GetCell types looked at for one depth of the view.
struct MapDepthCells {
    int nCentre;
    int nLeft;
    int nRight;
    int nAhead;
};

// DrawHud's kinds of redraw.
enum MapHudType : int { MHT_REDRAW = 0, MHT_TURN = 1, MHT_WALK = 2 };

class CMapWalk {
public:
    CMapWalk();
    virtual ~CMapWalk();
    CMapWalk(const CMapWalk&) = delete;
    CMapWalk& operator=(const CMapWalk&) = delete;

    // Pictures.
    // Makes the work and fade surfaces and loads every picture: the HUD pictures, both image
    // sets, the turn frames of "rot0.arc", the masks and guide arrows.
    void LoadResources();
    // LoadResources the first time, with image set 0 as the current set (the one whose panorama
    // PreloadImages looks at); later calls do nothing.
    void EnsureResources();
    // Binds a piece to the set's prefix + suffix; a name the image archive lacks shows
    // "マップ画像の読み込みに失敗しました" and leaves the piece unbound (it draws nothing).
    void BindPiece(int nSet, int nPiece, const CString& strSuffix);
    // Decodes slots 0 to 32 of both sets unless the image set's panorama is decoded already.
    void PreloadImages();
    // Gives up the work surface, the decoded pieces, the near-frame mask and the guide, adventure
    // and balloon pictures; the next PreloadImages makes them again (the guide from its name), the
    // mask is decoded again when it is drawn. What stays: each set's panorama entry (its surface
    // goes, but the bytes read from the archive stay in memory, where the other drawn pieces lose
    // theirs and are read again), the two view surfaces, the bar frame and gauge, the arrow pad,
    // the arrow picture "sguide", the walker, the other masks, the guide arrows and the turn frames.
    void ReleaseSurfaces();
    void ReloadGuide();

    // The map.
    // Reads data folder + name + ".mmp"; the name is taken in any case. A file without the magic
    // "MMP" gives TRUE and keeps grid, size and tag; FALSE, keeping them too, when the file does
    // not open or is a map file cut short or broken, for a name that leaves the data folder
    // (absolute, a drive, a ".." component, a NUL) and for a file larger than MaxMapFileSize.
    BOOL LoadMap(const CString& strName);
    // The cell at a place relative to the walker (types 0 to 13, see MapCells.cpp): mode 0 its
    // kind (1 outside the grid), any other mode its event direction relative to the facing (0
    // outside the grid or without one).
    int GetCell(int nType, int nMode) const;
    // One cell forward; FALSE (staying) when the cell there has kind 1.
    BOOL StepForward();
    // A negative direction turns left, any other right.
    void Turn(int nDirection);
    void TurnHeading(BOOL bRight);
    // The label of the event at the walker's cell (examine: the Enter form).
    CString BuildEventLabel(BOOL bExamine) const;

    // A facing outside 0 to 3 is taken modulo 4.
    void SetPosition(int x, int y);
    void SetFacing(int nFacing);
    void SetPlace(int x, int y, int nFacing);
    void GetPosition(int* pX, int* pY) const;
    int GetFacing() const { return m_nFacing; }
    void GetPlace(int* pX, int* pY, int* pFacing) const;
    void SetSpriteRow(int nRow) { m_nSpriteRow = nRow; }
    int GetSpriteRow() const { return m_nSpriteRow; }
    void SetArrowTarget(int nTarget) { m_nArrowTarget = nTarget; }

    // Turn frames: the index of a frame by name, or -1 after "要求されたファイル名が存在しません
    // \n\nFindRotNo".
    int FindRotNo(const CString& strName) const;
    // The frames of one turn (direction 0 right, other left): the first and second turn frames
    // and, on the cell (0, 0) with junction shapes (2, 1) or (1, 2), the first of the five
    // junction frames; -1 for each one not found.
    void BuildTurnPattern(int nDirection, int nShapeA, int nShapeB, int* pFirst, int* pSecond,
                          int* pJunction) const;

    // Drawing.
    int GetDrawSet() const { return 0; }
    static MapDepthCells GetDepthCells(int nDepth);
    // Renders the first-person view into the work surface.
    void DrawView();
    void DrawPanorama(const SurfacePtr& pTarget);
    // Type 0 the heads-up display over a fresh view, 1 the turn animation, 2 the walk animation;
    // each ends with the picture on the screen. FALSE when an animation stopped because the view
    // is closing (the caller then sets GS_CLOSING and does not advance).
    BOOL DrawHud(int nType, int nWithAnim, int = 0, int = 0, int = 0);
    void DrawBar(const SurfacePtr& pTarget);
    void DrawArrow(const SurfacePtr& pTarget);
    void Present(const SurfacePtr& pPicture);
    int ScaleDuration(int nMs) const { return nMs * m_nSpeedMul; }

    int m_nX = 0;
    int m_nY = 0;
    int m_nFacing = 0;
    int m_nSpriteRow = 0;
    int m_nArrowTarget = -1;
    int m_nWalkFrame = 0;
    DWORD m_dwMapTag = 0;
    int m_nImageSet = -1;
    CString m_strMapName;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<BYTE> m_pCells;
    CString m_strGuideName;
    int m_nGuideEntry = -1;
    SurfacePtr m_pWorkSurface;
    int m_nHeading = 0;
    CGpsImage m_pieces[kMapImageSets][kMapPiecesPerSet];
    // The turn-frame archive, closed once the frames are read; the frames keep pointing at it.
    CArcFile m_rotArchive;
    std::unique_ptr<CGpsImage[]> m_apRotFrames;
    int m_nRotFrames = 0;
    CGpsImage m_apGuideArrows[4][4];
    CGpsImage m_apMasks[kMapMaskCount];
    SurfacePtr m_pGuideSurface;
    SurfacePtr m_pAdvSurface;
    SurfacePtr m_pBalloonSurface;
    int m_nPopup = -1;
    SurfacePtr m_pOldView;
    SurfacePtr m_pNewView;
    SurfacePtr m_pArrowPad;
    SurfacePtr m_pWalkerSheet;
    SurfacePtr m_pBarFrame;
    SurfacePtr m_pBarGauge;
    SurfacePtr m_pArrowImage;
    CMapHudPlayer* m_pHudAnimA = nullptr;
    CMapHudPlayer* m_pHudAnimB = nullptr;
    int m_nAnimNesting = 0;
    int m_nFoot = 0;
    BOOL m_bBusy = FALSE;
    BOOL m_bBarVisible = FALSE;
    int m_nBarValue = 0;
    int m_nSpeedMul = 1;
    // In place of the display's primary surface and back buffer: the view's presenting, message
    // pump, clock and shutdown flag. Without one nothing reaches the screen.
    CMapWalkHost* m_pHost = nullptr;

private:
    CMapWalkHost& Host() const;
    SIZE ScreenSize() const;
    int Facing() const { return m_nFacing & 3; }
    void LoadRotFrames();
    void RestoreReleasedSurfaces();
    void DrawArrowPad(const SurfacePtr& pTarget);
    void DrawWalker(const SurfacePtr& pTarget, int nColumn);
    void DrawPopup(const SurfacePtr& pTarget);
    void DrawGuide(const SurfacePtr& pTarget, int nWithAnim);
    BOOL DrawMoveAnimation(int nType);

    // Animations started so far: a count that moves during a frame's pumped message tells the
    // running animation that another one ran inside it.
    int m_nAnimStarts = 0;
};

// The view's client rectangle (640 x 480) in screen coordinates.
void MapClientRectOnScreen(RECT& rc);
