/*
 * Computes the rectangles of a wipe step separately from drawing them: BandWipeBlits and
 * StripeBlits build clipped lists through BlitList, and Draw carries them out in order. Order
 * matters in the band wipes, where later pictures paint over parts of earlier ones. A step depends
 * on its arguments alone, but most of the wipes add to what earlier steps left on the destination.
 */
#include "display/Wipes.h"

#include "display/Surfaces.h"

namespace {

class BlitList {
public:
    BlitList(int w, int h) : m_bounds{0, 0, w, h} {}
    // Adds the rectangle clipped to the destination, copied from the same place of the source.
    void Add(const RECT& rc, int source) { Add(rc, source, 0, 0); }
    // As Add, reading the source dx, dy away from the destination rectangle.
    void Add(const RECT& rc, int source, int dx, int dy) {
        RECT clipped;
        if (!IntersectRect(&clipped, &rc, &m_bounds)) return;
        // The source is taken from the clipped rectangle, so both sides keep the same size and the
        // blit never stretches.
        RECT src = clipped;
        OffsetRect(&src, dx, dy);
        m_list.push_back(WipeBlit{clipped, source, src});
    }
    // With no overlap IntersectRect gives an all-zero rectangle. A band that has left the
    // destination then moves on from zero into negative coordinates and stays empty.
    RECT Clip(const RECT& rc) const {
        RECT c;
        IntersectRect(&c, &rc, &m_bounds);
        return c;
    }
    std::vector<WipeBlit> Take() { return std::move(m_list); }

private:
    RECT m_bounds;
    std::vector<WipeBlit> m_list;
};

// Truncates toward zero, so negative edges round up: -9.6 becomes -9.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

std::vector<WipeBlit> BandWipeBlits(int W, int H, int nType, int a) {
    BlitList out(W, H);
    const int bw = W / 20, bh = H / 20;
    switch (nType) {
        case 14: {
            // The bands overlap, and each later picture trails a little higher. With H = 480 and
            // step 5, picture 1 covers rows 120 to 141 and picture 2 rows 112 to 133, which leaves
            // rows 133 to 141 of picture 1 visible as the leading edge.
            RECT band{0, a * bh, W, Trunc((a + 0.9) * bh)};
            for (int k = 1; k <= 7; ++k) {
                out.Add(band, k);
                band.top = Trunc(band.top - 0.3 * bh);
                band.bottom = Trunc(band.bottom - 0.3 * bh);
            }
            break;
        }
        case 15: {
            RECT band{a * bw, 0, Trunc((a + 0.9) * bw), H};
            for (int k = 1; k <= 7; ++k) {
                out.Add(band, k);
                band = out.Clip(band);
                band.left = Trunc(band.left - 0.3 * bw);
                band.right = Trunc(band.right - 0.3 * bw);
            }
            break;
        }
        case 16:
        case 17:
            // Centred rectangles are drawn from the largest (picture 1) to the smallest (picture
            // 7), so the newer picture ends up innermost. Type 16 uses the width for both sides
            // and gives squares; type 17 keeps the destination's proportions. At 640 x 480, step
            // 10, n = 3 gives a width of 32 * 13 = 416, from 112 to 528. When a + n is zero or
            // less the rectangle is empty or inverted and Add drops it.
            for (int n = 3; n >= -3; --n) {
                const double uw = static_cast<double>(bw) * (a + n);
                const double uh = nType == 16 ? uw : static_cast<double>(bh) * (a + n);
                const int left = Trunc((W - uw) * 0.5), top = Trunc((H - uh) * 0.5);
                out.Add(RECT{left, top, Trunc(uw + left), Trunc(uh + top)}, 4 - n);
            }
            break;
        case 18:
        case 19: {
            RECT band{0, a * bh, W, Trunc((a + 0.9) * bh)};
            // Four pictures at twice the spacing of type 14. The shift comes before the first Add,
            // unlike in type 20: at H = 480, step 5, picture 2 lands on rows 105 to 126, not 120
            // to 141.
            for (int k : {2, 4, 6, 7}) {
                band.top = Trunc(band.top - 0.6 * bh);
                band.bottom = Trunc(band.bottom - 0.6 * bh);
                out.Add(band, k);
                band = out.Clip(band);
            }
            break;
        }
        case 20: {
            RECT band{a * bw, 0, Trunc((a + 0.9) * bw), H};
            for (int k : {2, 4, 6, 7}) {
                out.Add(band, k);
                band = out.Clip(band);
                band.left = Trunc(band.left - 0.6 * bw);
                band.right = Trunc(band.right - 0.6 * bw);
            }
            break;
        }
        default: break;
    }
    return out.Take();
}

std::vector<WipeBlit> StripeBlits(int W, int H, int nKind, int a) {
    BlitList out(W, H);
    switch (nKind) {
        case 0:
            // Each step adds a two-pixel column to every 20-pixel stripe, so steps 0 to 9 fill
            // them. The extra stripe covers a width that is not a multiple of 20; Add clips the
            // rest.
            for (int k = 0; k < W / 20 + 1; ++k) out.Add(RECT{2 * a + 20 * k, 0, 2 * a + 20 * k + 2, H}, 1);
            break;
        case 1:
            for (int k = 0; k < H / 20; ++k) out.Add(RECT{0, 2 * a + 20 * k, W, 2 * a + 20 * k + 2}, 1);
            break;
        case 2:
            for (int k = 0; k < H / 10; ++k) out.Add(RECT{0, a + 10 * k, W, a + 10 * k + 1}, 1);
            break;
        case 3:
            for (int i = 0; i < W / 10 + 1; ++i) {
                for (int j = 0; j < H / 4 + 1; ++j) {
                    // Steps 5 to 9 revisit the columns of steps 0 to 4 with the row pairs swapped.
                    // For i = 0 both step 1 and step 6 have x = 2, but y starts at 0 and then at
                    // 2.
                    const bool late = a >= 5;
                    const int x = late ? 2 * a - 10 + 10 * i : 2 * a + 10 * i;
                    const int y = 2 * ((late ? i + 1 : i) % 2) + 4 * j;
                    out.Add(RECT{x, y, x + 2, y + 2}, 1);
                }
            }
            break;
        case 4: {
            const int w = a * (W / 20);
            // The new picture enters from the left with its right edge leading: at W = 640, step
            // 5, columns 0 to 160 read source columns 480 to 640.
            if (w >= 1) out.Add(RECT{0, 0, w, H}, 1, W - w, 0);
            break;
        }
        case 5: {
            // At H = 480, step 0, n is 24: the old picture moves up 24 rows and the new one's top
            // 24 rows appear below it. At step 19 n equals H and the old part is empty.
            const int n = (H / 20) * (a + 1);
            out.Add(RECT{0, 0, W, H - n}, 2, 0, n);
            out.Add(RECT{0, H - n, W, H}, 1, 0, n - H);
            break;
        }
        case 6: {
            const int h = a * (H / 40);
            out.Add(RECT{0, H / 2 - h, W, H / 2 + h}, 1);
            break;
        }
        default: break;
    }
    return out.Take();
}

namespace {
void Draw(const SurfacePtr& pDest, const std::vector<WipeBlit>& blits, const SurfacePtr* sources, int count) {
    for (const WipeBlit& b : blits) {
        // A missing picture or an index outside the array skips its blit, and the others are still
        // drawn.
        if (b.nSource < 0 || b.nSource >= count || !sources[b.nSource]) continue;
        pDest->Blt(&b.rcDest, sources[b.nSource], &b.rcSource, DDBLT_WAIT, nullptr);
    }
}
}  // namespace

void BandWipe(const SurfacePtr& pDest, const SurfacePtr* apPictures, int nType, int nStep) {
    if (!pDest || !apPictures) return;
    // apPictures must point to eight entries; a null entry among them is allowed.
    Draw(pDest, BandWipeBlits(pDest->Width(), pDest->Height(), nType, nStep), apPictures, 8);
}

void StripeTransition(const SurfacePtr& pDest, int nKind, int nStep, const SurfacePtr& pFirst,
                      const SurfacePtr& pSecond) {
    if (!pDest) return;
    const SurfacePtr sources[3] = {nullptr, pFirst, pSecond};
    Draw(pDest, StripeBlits(pDest->Width(), pDest->Height(), nKind, nStep), sources, 3);
}
