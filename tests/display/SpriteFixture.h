#pragma once
// The headless window backend with full-screen screens in a chosen format, and sprites on them
// whose pixels the test sets and reads.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "display/DDScreen.h"
#include "platform/ui/HeadlessBackend.h"
#include "tests/display/TestPicture.h"

namespace tessel::test {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<CHeadlessBackend>();
        backend = b.get();
        SetWindowBackend(std::move(b));
    }
    void TearDown() override {
        screens.clear();
        SetWindowBackend(nullptr);
        UseDisplayFormat(Fmt::BGRX32);
    }

    // A screen whose display mode is in the format (24 bits: a display without a 32-bit mode).
    CDDScreen& Screen(Fmt f, int w = 640, int h = 480) {
        UseDisplayFormat(f);
        backend->RefusedDepths.clear();
        if (f == Fmt::BGR24) backend->RefusedDepths = {32};
        screens.push_back(std::make_unique<CDDScreen>());
        EXPECT_TRUE(screens.back()->Create(1, w, h, InfoOf(f).bits != 16));
        return *screens.back();
    }

    template <typename Sprite = CDDSprite>
    std::shared_ptr<Sprite> MakeSprite(CDDScreen& screen, int w, int h) {
        auto s = std::make_shared<Sprite>();
        EXPECT_EQ(s->Create(screen, w, h, true), DD_OK);
        s->SetVisible(true);
        return s;
    }

    CHeadlessBackend* backend = nullptr;
    std::vector<std::unique_ptr<CDDScreen>> screens;
};

inline int Bpp(const CDDSurface& s) { return s.Format().BytesPerPixel(); }

inline BYTE* PixelAt(CDDSurface& s, int x, int y) {
    return s.Bits() + static_cast<std::ptrdiff_t>(y) * s.Pitch() + static_cast<std::ptrdiff_t>(x) * Bpp(s);
}

inline DWORD RawAt(const CDDSprite& sprite, int x, int y) {
    CDDSurface& s = *sprite.GetSurface();
    DWORD v = 0;
    std::memcpy(&v, PixelAt(s, x, y), static_cast<size_t>(Bpp(s)));
    return v;
}

inline void PutRaw(const CDDSprite& sprite, int x, int y, DWORD v) {
    CDDSurface& s = *sprite.GetSurface();
    std::memcpy(PixelAt(s, x, y), &v, static_cast<size_t>(Bpp(s)));
}

// Every byte of every pixel random (the unused bits of 16 and 32-bit pixels too).
inline void FillRandom(const CDDSprite& sprite, std::mt19937& rng) {
    CDDSurface& s = *sprite.GetSurface();
    for (int y = 0; y < s.Height(); ++y)
        for (int i = 0; i < s.Width() * Bpp(s); ++i) s.Bits()[y * s.Pitch() + i] = static_cast<BYTE>(rng());
}

// A distinct raw value for each point of a sprite, within the format's colour bits.
inline DWORD PatternAt(const CDDSurface& s, int x, int y) {
    return static_cast<DWORD>(x * 7 + y * 131 + 1) & s.Format().ColorMask();
}

inline void FillPattern(const CDDSprite& sprite) {
    CDDSurface& s = *sprite.GetSurface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) PutRaw(sprite, x, y, PatternAt(s, x, y));
}

}  // namespace tessel::test
