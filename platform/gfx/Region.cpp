/*
 * Implements regions as lists of rectangles in banded form: bands run top to bottom, the
 * rectangles of a band share top and bottom, and they run left to right without touching. Combine
 * produces this form by cutting both inputs at every top and bottom edge, combining the
 * x-intervals of each band and joining equal bands that meet. The query functions read the stored
 * list directly and rely on that order.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/gfx/GdiTable.h"

namespace {

using Interval = std::pair<LONG, LONG>;  // [first, second)

// Walks the bands of a rectangle list top to bottom: every top and bottom is a band edge, so a
// rectangle that has started and not ended covers the whole band.
class BandWalker {
public:
    explicit BandWalker(const std::vector<RECT>& rects) {
        // Empty and inverted rectangles are dropped by the same test Combine uses for its edges,
        // so the walker holds no edge that Combine does not cut at.
        for (const RECT& r : rects)
            if (r.left < r.right && r.top < r.bottom) m_byTop.push_back(r);
        std::sort(m_byTop.begin(), m_byTop.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    }

    // The merged x-intervals covering [y0, y1); bands must be asked for in increasing order.
    std::vector<Interval> Band(LONG y0) {
        while (m_next < m_byTop.size() && m_byTop[m_next].top <= y0) m_active.push_back(m_byTop[m_next++]);
        // The bottom is exclusive, so a rectangle ending at y0 has no part in this band.
        std::erase_if(m_active, [y0](const RECT& r) { return r.bottom <= y0; });
        std::vector<Interval> in;
        in.reserve(m_active.size());
        for (const RECT& r : m_active) in.emplace_back(r.left, r.right);
        std::sort(in.begin(), in.end());
        std::vector<Interval> out;
        for (const Interval& i : in) {
            // Intervals that merely touch are joined too: [0, 5) and [5, 9) become [0, 9).
            if (!out.empty() && i.first <= out.back().second) out.back().second = std::max(out.back().second, i.second);
            else out.push_back(i);
        }
        return out;
    }

private:
    std::vector<RECT> m_byTop;
    std::vector<RECT> m_active;
    // Index of the first rectangle not yet started. It never moves back, and ended rectangles are
    // discarded, so an earlier band cannot be asked for again.
    size_t m_next = 0;
};

bool Keep(int mode, bool a, bool b) {
    switch (mode) {
        case RGN_AND: return a && b;
        case RGN_OR: return a || b;
        case RGN_XOR: return a != b;
        case RGN_DIFF: return a && !b;
        default: return a;  // RGN_COPY
    }
}

// Both lists are sorted and disjoint, so one sweep over the edges decides every segment.
std::vector<Interval> CombineIntervals(const std::vector<Interval>& a, const std::vector<Interval>& b, int mode) {
    // Between two neighbouring edges membership in a and b cannot change, so testing at x0 settles
    // the whole segment. For [0, 10) RGN_DIFF [4, 6) the edges are 0, 4, 6, 10, which keeps [0, 4)
    // and [6, 10).
    std::vector<LONG> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (auto& i : a) { xs.push_back(i.first); xs.push_back(i.second); }
    for (auto& i : b) { xs.push_back(i.first); xs.push_back(i.second); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Interval> out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const LONG x0 = xs[k], x1 = xs[k + 1];
        while (ia < a.size() && a[ia].second <= x0) ++ia;
        while (ib < b.size() && b[ib].second <= x0) ++ib;
        const bool inA = ia < a.size() && a[ia].first <= x0;
        const bool inB = ib < b.size() && b[ib].first <= x0;
        if (!Keep(mode, inA, inB)) continue;
        // Kept segments that meet are joined, so an edge inside the result does not split it: [0,
        // 5) RGN_OR [3, 8) gives three segments but the single interval [0, 8).
        if (!out.empty() && out.back().second == x0) out.back().second = x1;
        else out.emplace_back(x0, x1);
    }
    return out;
}

// The banded form of (a op b); with b empty and RGN_OR it normalises any rectangle list.
std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode) {
    std::vector<LONG> ys;
    for (const auto* list : {&a, &b})
        for (const RECT& r : *list)
            if (r.left < r.right && r.top < r.bottom) { ys.push_back(r.top); ys.push_back(r.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    BandWalker wa(a), wb(b);
    std::vector<RECT> out;
    std::vector<Interval> prev;
    // Index in out of the first rectangle of the last band written; everything from there on is
    // that band.
    size_t prevStart = 0;
    LONG prevBottom = std::numeric_limits<LONG>::min();
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const LONG y0 = ys[k], y1 = ys[k + 1];
        std::vector<Interval> band = CombineIntervals(wa.Band(y0), wb.Band(y0), mode);
        // Skipping leaves prevBottom behind, so equal bands on either side of a gap are not
        // joined.
        if (band.empty()) continue;
        // The same intervals directly below extend the previous band instead of adding one.
        // {0,0,10,5} and {0,5,10,9} give bands at 0 and 5, both [0, 10), and come out as
        // {0,0,10,9}.
        if (band == prev && prevBottom == y0) {
            for (size_t i = prevStart; i < out.size(); ++i) out[i].bottom = y1;
        } else {
            prevStart = out.size();
            for (const Interval& i : band) out.push_back(RECT{i.first, y0, i.second, y1});
            prev = std::move(band);
        }
        prevBottom = y1;
    }
    return out;
}

HRGN NewRegion(std::vector<RECT> rects) {
    auto r = std::make_unique<GdiRegion>();
    r->rects = std::move(rects);
    return static_cast<HRGN>(gdi::Add(std::move(r)));
}

int Kind(const GdiRegion& r) {
    // The count tells the complexity only because the lists are merged; a plain rectangle stored
    // in two pieces would count as complex.
    return r.rects.empty() ? NULLREGION : r.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Box(const std::vector<RECT>& rects) {
    if (rects.empty()) return RECT{};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The corners may come in any order. A rectangle without area still gives a live region, with
    // an empty list, rather than a null handle.
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return NewRegion(IsRectEmpty(&r) ? std::vector<RECT>{} : std::vector<RECT>{r});
}

HRGN CreateRectRgnIndirect(const RECT* prc) {
    return prc ? CreateRectRgn(prc->left, prc->top, prc->right, prc->bottom) : nullptr;
}

HRGN ExtCreateRegion(const void* pXform, DWORD nBytes, const RGNDATA* pData) {
    if (pXform || !pData || nBytes < sizeof(RGNDATAHEADER)) return nullptr;
    RGNDATAHEADER h;
    // Copied out, so the caller's buffer need not be aligned for the header.
    std::memcpy(static_cast<void*>(&h), static_cast<const void*>(pData), sizeof(h));
    if (h.iType != RDH_RECTANGLES || h.dwSize < sizeof(RGNDATAHEADER) || h.dwSize > nBytes) return nullptr;
    // Dividing the space left avoids overflow in nCount * sizeof(RECT), and the check of dwSize
    // against nBytes above keeps the subtraction from wrapping.
    if (h.nCount > (nBytes - h.dwSize) / sizeof(RECT)) return nullptr;
    std::vector<RECT> rects(h.nCount);
    if (h.nCount) std::memcpy(rects.data(), reinterpret_cast<const BYTE*>(pData) + h.dwSize, h.nCount * sizeof(RECT));
    // The caller's rectangles may overlap or come in any order; the other functions need them
    // banded.
    return NewRegion(Combine(rects, {}, RGN_OR));
}

int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
    GdiRegion* d = gdi::FindRegion(hrgnDest);
    GdiRegion* a = gdi::FindRegion(hrgnSrc1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
    // A copy does not look at the second source, so that handle may be null.
    if (mode == RGN_COPY) {
        d->rects = a->rects;
        return Kind(*d);
    }
    GdiRegion* b = gdi::FindRegion(hrgnSrc2);
    if (!b) return RGN_ERROR;
    // The result is built in a new list before it is assigned, so the destination may also be one
    // of the sources.
    d->rects = Combine(a->rects, b->rects, mode);
    return Kind(*d);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
    GdiRegion* r = gdi::FindRegion(hrgn);
    if (!r) return FALSE;
    const POINT p{x, y};
    for (const RECT& rc : r->rects) {
        // Tops never decrease along the list, so no later rectangle can reach up to y.
        if (rc.top > y) break;
        if (PtInRect(&rc, p)) return TRUE;
    }
    return FALSE;
}

int GetRgnBox(HRGN hrgn, RECT* prc) {
    GdiRegion* r = gdi::FindRegion(hrgn);
    if (!r || !prc) return RGN_ERROR;
    *prc = Box(r->rects);
    return Kind(*r);
}

int OffsetRgn(HRGN hrgn, int dx, int dy) {
    GdiRegion* r = gdi::FindRegion(hrgn);
    if (!r) return RGN_ERROR;
    // Saturating, so an offset never overflows a coordinate.
    auto move = [](LONG v, int d) {
        // The sum is formed in 64 bits and then clamped: 2147483642 moved by 10 stays at
        // 2147483647.
        return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(v) + d, std::numeric_limits<LONG>::min(),
                                                        std::numeric_limits<LONG>::max()));
    };
    for (RECT& rc : r->rects) rc = RECT{move(rc.left, dx), move(rc.top, dy), move(rc.right, dx), move(rc.bottom, dy)};
    return Kind(*r);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    GdiRegion* ra = gdi::FindRegion(a);
    GdiRegion* rb = gdi::FindRegion(b);
    if (!ra || !rb || ra->rects.size() != rb->rects.size()) return FALSE;
    // An area has just one merged banded list, so comparing rectangle by rectangle compares the
    // areas.
    return std::equal(ra->rects.begin(), ra->rects.end(), rb->rects.begin()) ? TRUE : FALSE;
}

DWORD GetRegionData(HRGN hrgn, DWORD nBytes, RGNDATA* pData) {
    GdiRegion* r = gdi::FindRegion(hrgn);
    if (!r) return 0;
    const DWORD need = static_cast<DWORD>(sizeof(RGNDATAHEADER) + r->rects.size() * sizeof(RECT));
    // A missing or short buffer is left untouched and the size needed is returned, so a caller can
    // ask first and then allocate.
    if (!pData || nBytes < need) return need;
    RGNDATAHEADER h;
    h.nCount = static_cast<DWORD>(r->rects.size());
    h.nRgnSize = static_cast<DWORD>(r->rects.size() * sizeof(RECT));
    h.rcBound = Box(r->rects);
    std::memcpy(static_cast<void*>(pData), &h, sizeof(h));
    if (!r->rects.empty())
        std::memcpy(reinterpret_cast<BYTE*>(pData) + sizeof(h), r->rects.data(), r->rects.size() * sizeof(RECT));
    return need;
}
