#pragma once
// The save and load page: the text of four slot captions and the completion rate, drawn black on
// white into a 640 x 480 surface that is laid over the save and load screens with white as the
// colour key. Page p shows slots 4p + 1 to 4p + 4; the caption table holds slots 1 to 12.
#include <array>
#include <memory>
#include <optional>

#include "platform/core/CString.h"
#include "platform/core/FileIdentity.h"
#include "platform/gfx/DDraw.h"

inline constexpr int kSlotsPerPage = 4;
inline constexpr int kPageCount = 3;
inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 480;
inline constexpr RECT kRateRect{478, 402, 640, 452};

// Whether the page number addresses the caption table (pages 0 to 2). A screen of another page
// (a background named ssv4, ssv0 or ssvx, or one of three characters) shows the rate alone.
constexpr bool IsCaptionPage(int nPage) { return nPage >= 0 && nPage < kPageCount; }
// The caption rectangle of slot n: from (170, 105 + 70 x ((n - 1) mod 4)) to (640, that top + 50).
RECT SlotCaptionRect(int nSlot);

// The page's texts: the four captions (none outside the caption table) and the rate.
struct SavePageText {
    std::optional<std::array<CString, kSlotsPerPage>> captions;
    CString strRate;
    int nFirstSlot = 1;
};

// Fills the page white and draws the texts: font height -25, Shift-JIS, "ＭＳ Ｐゴシック", black,
// transparent background, left- and top-aligned with line breaks honoured. FALSE when the
// surface takes no drawing (lost).
BOOL DrawSavePageText(const SurfacePtr& pPage, const SavePageText& text);

// What a page's drawing read: a page is drawn again only when one of these files changed, the
// page number changed or the surface is another one.
struct SavePageKey {
    int nPage = 0;
    std::array<FileIdentity, kSlotsPerPage> slots;
    FileIdentity system;    // "0.sav"
    FileIdentity pictures;  // "pnl"
    bool operator==(const SavePageKey&) const = default;
};
// What the completion rate read.
struct CompletionKey {
    FileIdentity system;
    FileIdentity pictures;
    bool operator==(const CompletionKey&) const = default;
};

// The view's memory of the last page drawn and the last rate computed.
struct SavePageCache {
    std::optional<SavePageKey> page;
    std::weak_ptr<CDDSurface> pDrawnOn;  // the surface the page was drawn on
    std::optional<CompletionKey> rateKey;
    int nRate = 0;
};
