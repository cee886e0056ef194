/*
 * Builds the input of the scene tests: pictures and animations are encoded in memory, packed into
 * two archives on disk and offered to a scene through a test host. A test picks the display format
 * first, then opens the host's archives, and only then creates the scene's surfaces. The host also
 * records the scene's calls back to it, so a test can check which pages were asked for and how
 * many portrait boards were drawn.
 */
#pragma once
// Image and animation archives built in the test, a scene host over them, and pixel reading in
// whichever display format the test runs in.
#include <functional>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "display/Surfaces.h"
#include "scene/Scene.h"
#include "tests/display/TestPicture.h"
#include "tests/support/TempDir.h"
#include "tools/asqtool/AsqWriter.h"
#include "tools/gpstool/GpsTool.h"

namespace tessel::test {

inline constexpr COLORREF kGreen = RGB(0, 255, 0);

using Painter = std::function<COLORREF(int x, int y)>;

inline std::vector<BYTE> GpsOf(int w, int h, const Painter& paint, int ox = 0, int oy = 0) {
    return PaintedGps(w, h, paint, ox, oy);
}

inline std::vector<BYTE> SolidGps(int w, int h, COLORREF cr, int ox = 0, int oy = 0) {
    return GpsOf(w, h, [cr](int, int) { return cr; }, ox, oy);
}

// The display format for new surfaces and the keys measured in it.
inline void UseSceneFormat(Fmt f) {
    // The format has to be set before the keys are measured: they are raw pixel values, and keys
    // taken in the previous format would not match the pixels of surfaces made afterwards.
    UseDisplayFormat(f);
    const SurfaceFormat fmt = FormatOf(GetDisplayFormat());
    g_ckGreen = DDCOLORKEY{fmt.FromColor(kGreen), fmt.FromColor(RGB(0, 0, 0))};
    g_ckBlack = DDCOLORKEY{fmt.FromColor(RGB(0, 0, 0)), fmt.FromColor(RGB(0, 0, 0))};
    g_ckWhite = DDCOLORKEY{fmt.FromColor(RGB(255, 255, 255)), fmt.FromColor(RGB(0, 0, 0))};
}


inline COLORREF PixelAt(const SurfacePtr& s, int x, int y) {
    DWORD raw = 0;
    // Copies only the bytes of one pixel into a zeroed DWORD, so 16-bit and 24-bit pixels leave
    // the upper bytes 0. Rows start at multiples of the pitch, not of the width; at 3 bytes a
    // pixel, x = 10 is byte 30 of its row. Nothing checks the range, so x and y must lie on the
    // surface.
    std::memcpy(&raw, s->Bits() + static_cast<size_t>(y) * s->Pitch() + static_cast<size_t>(x) * s->Format().BytesPerPixel(),
                static_cast<size_t>(s->Format().BytesPerPixel()));
    return s->Format().ToColor(raw);
}

// A host over archives "00" and "05" written into a temporary folder.
class TestSceneHost : public CSceneHost {
public:
    void Open(const std::vector<ArcWriteEntry>& images, const std::vector<ArcWriteEntry>& anims) {
        m_images.Open(m_dir.write("00.arc", BuildArchive(images)).c_str());
        m_anims.Open(m_dir.write("05.arc", BuildArchive(anims)).c_str());
    }
    CArcFile* ImageArchive() override { return &m_images; }
    CArcFile* AnimArchive() override { return &m_anims; }
    SIZE ScreenSize() override { return screen; }
    SurfacePtr SavePageSurface() override { return savePage; }
    void DrawSavePage(int nPage) override { drawnPages.push_back(nPage); }
    void DrawPortraitBoard(const SurfacePtr& pBackground) override {
        ++boardsDrawn;
        FillSurface(pBackground, RGB(200, 0, 200));
    }

    SIZE screen{640, 480};
    SurfacePtr savePage;
    std::vector<int> drawnPages;
    int boardsDrawn = 0;

private:
    // Declared before the archives and so destroyed after them: both archive objects are gone
    // before the folder that holds their files.
    TempDir m_dir;
    CArcFile m_images;
    CArcFile m_anims;
};

inline AsqWriteFrame Frame(int l, int t, int r, int b, int dx, int dy, int duration) {
    return AsqFrameOf(l, t, r, b, dx, dy, duration);
}

inline std::vector<BYTE> AsqOf(const std::string& sheet, std::vector<AsqWriteFrame> frames, int loop = 0) {
    AsqLayout l;
    l.strSheet = sheet;
    l.frames = std::move(frames);
    l.nLoopFrame = loop;
    return BuildAsq(l);
}

}  // namespace tessel::test
