#pragma once
// A virtual VRAM: the layered picture of one screen. Each layer is kept twice, as loaded
// resources (surfaces, players) and as a description (names, counts, parameters); Reload rebuilds
// the first from the second, and only the description travels with a saved game.
#include <array>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "scene/AsqPlayer.h"
#include "scene/SceneHost.h"

// The layers, in drawing order.
enum SceneLayer {
    SL_BACKGROUND = 0,
    SL_BG_ANIM = 1,
    SL_SABUN = 2,
    SL_ANIM = 3,
    SL_CHARA = 4,
    SL_CHARA_ANIM = 5,
    SL_WINDOW = 6,
};

// How Present renders the composition.
enum ScenePresentMode {
    PM_NORMAL = 0,
    PM_BLEND_BLACK = 1,
    PM_WHITE = 2,
    PM_RED = 3,
    PM_GRAY = 4,
    PM_PICTURE = 5,
    PM_MOSAIC = 6,
    PM_BLEND_COLOR = 7,
};

// A background-difference overlay, placed by its image's GPS origin.
struct SceneOverlay {
    SurfacePtr m_pSurface;
    CAsqPlayer m_anim;
    CString m_strName;  // empty: a free slot to Reload
    RECT m_rcDest;
};

struct SceneCharacter {
    SurfacePtr m_pImage;
    SurfacePtr m_pMask;  // the image named after the character with "z" appended
    SurfacePtr m_pWork;  // the scene under the character with the character drawn in
    CAsqPlayer m_animA;
    CAsqPlayer m_animB;  // drawn with the first; no loader fills it
    int m_nPosCode = 0;  // 0 centre, 1 left, 2 right
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nX = 0;  // left edge on the screen; the top edge is always 0
    CString m_strName;  // empty: a free slot to Reload
};

// A scene's part of the state stream, read whole and checked before any of it is applied.
struct SceneRecord {
    struct Character {
        CString strName;
        INT32 bAnimPlaying = 0;
    };
    CString strBGName;
    INT32 bBGAnimPlaying = 0;
    CString strAnimName;
    CString strWndName;
    CString strMoveName;
    INT32 nMoveX = 0;
    INT32 nMoveY = 0;
    std::vector<CString> sabun;
    std::vector<Character> chars;
    INT32 nPresentMode = 0;
    INT32 nPresentParam = 0;
    CString strPictureName;
};

class CScene {
public:
    static constexpr int kMaxSabun = 10;
    static constexpr int kMaxChars = 10;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // The game state in which animation ticks rest on frame 0 (text is being typed).
    static constexpr int kTypingState = 18;

    // The host outlives the scene; null stands for a default host.
    explicit CScene(CSceneHost* pHost = nullptr);
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Surfaces.
    void CreateSurfaces();
    void ReleaseSurfaces();
    void Restore();

    // Composition: layers first to 6 (index -1: every overlay, else only that one), then Present.
    void Compose(int nFirst, int nIndex);
    void Present();
    // The picture m_strPictureName, loaded anew, laid centred over the destination with its green
    // key (present mode 5 and the picture tint).
    void LayPicture(const SurfacePtr& pDest) const;
    // Steps an animation (-2 the animation layer, -1 the background's, 0-9 a character's): the
    // player's result, and in *pRect the screen rectangle to present.
    int StepAnim(int nWhich, RECT* pRect, int nState);
    // Whether the background is a save or load screen ("ssv" or "sld"); *pPage is then its page,
    // the fourth character read as a digit (anything else as 0) minus 1.
    bool ShowsSavePage(int* pPage) const;

    // Layers.
    BOOL LoadBG(const CString& strName, int nStopAnims);
    void ClearBG();
    BOOL AddBGSabun(const CString& strName);
    void ClearBGSabun();
    BOOL AddCharacter(const CString& strName, int nPosCode, int nStopAnims);
    void RemoveLastCharacter();
    void RemoveAllCharacters();
    BOOL LoadAnimLayer(const CString& strName, int nUnused = 0);
    BOOL LoadWindowImage(const CString& strName);
    void ReleaseWindowImage();
    BOOL SetMovePicture(const CString& strName, int x, int y);
    void ClearMovePicture();
    void DrawPortraitBoard();
    // A second background loader that nothing calls: the image with stopped animations and the
    // overlays emptied, named "mugbg", without the board.
    BOOL LoadMugBG(const CString& strName);
    void Reload(int nStopAnims);

    // The description in the state stream. Loading throws CArchiveException at the end of the
    // data and for a record that breaks the limits (badIndex); the scene is then unchanged.
    void Serialize(CArchive& ar);
    // The two halves of loading, for a caller that checks every record before applying any.
    static bool ReadRecord(CArchive& ar, SceneRecord* pRecord);
    void ApplyRecord(const SceneRecord& record);
    SceneRecord MakeRecord() const;
    static void WriteRecord(CArchive& ar, const SceneRecord& record);

    CSceneHost& Host() const { return *m_pHost; }

    // Resources and description; the scene commands work on them directly.
    SurfacePtr m_pBGSurface;
    SurfacePtr m_pComposeSurface;
    SurfacePtr m_pPresentSurface;
    SurfacePtr m_pWndSurface;
    ClipperPtr m_pClipper;
    CString m_strBGName;
    int m_nSabunCount = 0;
    CAsqPlayer m_animBG;
    std::array<SceneOverlay, kMaxSabun> m_aSabun;
    int m_nCharCount = 0;
    std::array<SceneCharacter, kMaxChars> m_aChar;
    CString m_strAnimName;
    BOOL m_bAnimWasPlaying = FALSE;
    CAsqPlayer m_animLayer;
    CString m_strWndName;
    int m_nPresentMode = PM_NORMAL;
    int m_nPresentParam = 0;
    CString m_strPictureName;
    COLORREF m_clrTint = 0;
    CString m_strMoveName;
    SurfacePtr m_pMoveSurface;
    int m_nMoveX = 0;
    int m_nMoveY = 0;

private:
    void ComposeBackground();
    void ComposeCharacter(SceneCharacter& chara);
    // The screen size of the settings file, inside 640 x 480.
    SIZE VisibleScreen() const;
    // Whether the archive holds the entry.
    static bool HasEntry(CArcFile* pArchive, const CString& strName);
    // Loads name + ".asq" from the animation archive when it is there, else empties the player.
    void LoadAnimIfPresent(CAsqPlayer& player, const CString& strName);
    void ReleaseCharacter(SceneCharacter& chara);
    // Every overlay slot: animation stopped and released, image released, rectangle and name empty.
    void EmptyOverlaySlots();

    CSceneHost m_defaultHost;
    CSceneHost* m_pHost;
};
