#pragma once
// Surfaces drawing into a TestPicture's memory, so that surface-level effects are checked with
// padded pitches and guard bytes too.
#include "platform/gfx/DDraw.h"
#include "tests/display/TestPicture.h"

namespace tessel::test {

inline SurfacePtr SurfaceOver(TestPicture& pic) {
    DDSURFACEDESC2 ddsd;
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    ddsd.dwWidth = static_cast<DWORD>(pic.Width());
    ddsd.dwHeight = static_cast<DWORD>(pic.Height());
    ddsd.lPitch = pic.View().pitch;
    ddsd.lpSurface = pic.Row(0);
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ddsd.ddpfPixelFormat.dwFlags = DDPF_RGB;
    ddsd.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(pic.Info().bits);
    ddsd.ddpfPixelFormat.dwRBitMask = pic.Info().r;
    ddsd.ddpfPixelFormat.dwGBitMask = pic.Info().g;
    ddsd.ddpfPixelFormat.dwBBitMask = pic.Info().b;
    SurfacePtr s;
    CreateSurface(&ddsd, &s);
    return s;
}

// A picture and a surface over it, in one format, with the display record set to that format.
struct PictureSurface {
    PictureSurface(Fmt f, int w, int h) : pic(f, w, h) {
        UseDisplayFormat(f);
        surface = SurfaceOver(pic);
    }
    TestPicture pic;
    SurfacePtr surface;
};

}  // namespace tessel::test
