#pragma once
// A player of one ASQ animation: the parsed file, its sheet image as a keyed surface, the current
// frame and the playing flag. It has no timer of its own: its owner steps it with NextFrame on a
// timer whose period is the current frame's time.
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "scene/AsqFile.h"

class CArcFile;

class CAsqPlayer {
public:
    // NextFrame's results besides a frame time.
    static constexpr int kEnded = -1;      // a play-once sequence ended (or there are no frames)
    static constexpr int kUnchanged = -2;  // the new frame's time equals the previous one's

    CAsqPlayer() = default;
    // Loads the entry at once (stopped).
    CAsqPlayer(const CString& strName, CArcFile* pArchive);
    virtual ~CAsqPlayer();
    CAsqPlayer(const CAsqPlayer&) = delete;
    CAsqPlayer& operator=(const CAsqPlayer&) = delete;

    // Frame 0, stopped, then the entry (name with its extension) of the archive. On success the
    // sheet is replaced by the file's sheet image with the green key set; a missing entry keeps
    // frames and sheet, a file that does not parse keeps the sheet and what was read of header
    // and frames. The sheet comes from
    // pImages, or from the image archive when null. TRUE when frames and sheet are there.
    BOOL Load(const CString& strName, CArcFile* pArchive, CArcFile* pImages = nullptr);
    BOOL LoadFromPack(const CString& strName, CArcFile* pArchive, CArcFile* pImages = nullptr) {
        return Load(strName, pArchive, pImages);
    }
    // The same for a loose file.
    BOOL LoadFromFile(const CString& strPath, CArcFile* pImages = nullptr);
    // Releases the sheet and sets frame 0; with stop 1 it also stops. The frames stay.
    int ReleaseSurface(int nStop);
    // Sheet, frames and playing flag all gone.
    void Clear();

    // The current frame with its anchor at (x, y), keyed; the rectangle drawn, or the empty
    // rectangle when stopped, without a sheet or without frames.
    RECT Draw(const SurfacePtr& pTarget, int x, int y) const;
    // One frame on: the new frame's time, kEnded or kUnchanged. Without frames: kEnded, nothing
    // changes.
    int NextFrame();
    // Frame 0; its time, or -1 without frames (nothing changes then).
    int Rewind();
    // The time of frame nIndex in milliseconds (-1: the current one); -1 without such a frame.
    int GetFrameTime(int nIndex = -1) const;
    // The current frame's rectangle relative to the anchor; empty without frames.
    RECT GetFrameRect() const;
    int GetFrameCount() const { return m_file.Header().nFrameCount; }
    int GetLoopFrame() const { return m_file.Header().nLoopFrame; }
    CString GetSheetName() const { return m_file.SheetName(); }

    bool HasFrames() const { return m_file.FrameCount() > 0; }
    bool HasSheet() const { return m_pSheet != nullptr; }
    const SurfacePtr& Sheet() const { return m_pSheet; }
    const CAsqFile& File() const { return m_file; }

    int m_nFrame = 0;
    BOOL m_bPlaying = FALSE;

private:
    // After a successful parse: the file's sheet in place of the old one.
    void LoadSheet(CArcFile* pImages);

    SurfacePtr m_pSheet;
    CAsqFile m_file;
};

// Milliseconds of a duration in sixtieths of a second (x 16.67, truncated); negative durations
// count as 0 and the result never exceeds INT_MAX.
int AsqFrameTime(INT32 nDuration);
