#pragma once
// The formulas of the band wipes and the shake, written out plainly: the models the wipe tests
// and the transition runners' tests compare the drawn pictures with.
#include <algorithm>
#include <vector>

namespace tessel::test {

// Labels painted by a model: label[y][x] = picture index, 0 where nothing is drawn.
using Labels = std::vector<std::vector<int>>;

inline void Paint(Labels& l, int left, int top, int right, int bottom, int k) {
    const int H = static_cast<int>(l.size()), W = H ? static_cast<int>(l[0].size()) : 0;
    for (int y = std::max(top, 0); y < std::min(bottom, H); ++y)
        for (int x = std::max(left, 0); x < std::min(right, W); ++x) l[y][x] = k;
}

// Band wipe type 14..20 at step a on a W x H picture.
inline Labels BandModel(int W, int H, int type, int a) {
    Labels l(H, std::vector<int>(W, 0));
    const int bw = W / 20, bh = H / 20;
    auto t = [](double v) { return static_cast<int>(v); };
    if (type == 14 || type == 18 || type == 19) {
        double top = a * bh, bottom = t((a + 0.9) * bh);
        const bool four = type != 14;
        const int order4[] = {2, 4, 6, 7};
        for (int i = 0; i < (four ? 4 : 7); ++i) {
            if (four) {
                top = t(top - 0.6 * bh);
                bottom = t(bottom - 0.6 * bh);
            }
            Paint(l, 0, static_cast<int>(top), W, static_cast<int>(bottom), four ? order4[i] : i + 1);
            if (four) {
                top = std::clamp<double>(top, 0, H);
                bottom = std::clamp<double>(bottom, 0, H);
            } else {
                top = t(top - 0.3 * bh);
                bottom = t(bottom - 0.3 * bh);
            }
        }
    } else if (type == 15 || type == 20) {
        const bool four = type == 20;
        const int order4[] = {2, 4, 6, 7};
        double left = a * bw, right = t((a + 0.9) * bw);
        for (int i = 0; i < (four ? 4 : 7); ++i) {
            Paint(l, static_cast<int>(left), 0, static_cast<int>(right), H, four ? order4[i] : i + 1);
            left = std::clamp<double>(left, 0, W);
            right = std::clamp<double>(right, 0, W);
            const double step = (four ? 0.6 : 0.3) * bw;
            left = t(left - step);
            right = t(right - step);
        }
    } else {
        for (int n = 3; n >= -3; --n) {
            const double uw = bw * (a + n), uh = type == 16 ? uw : bh * (a + n);
            const int left = t((W - uw) * 0.5), top = t((H - uh) * 0.5);
            Paint(l, left, top, t(uw + left), t(uh + top), 4 - n);
        }
    }
    return l;
}

// The shake's vertical offset at a step: 15, 10, 7, 4, 2, 1 down then up, then rest.
inline int ShakeModel(int step) {
    if (step < 0 || step >= 12) return 0;
    const int sizes[] = {15, 10, 7, 4, 2, 1};
    return step % 2 == 0 ? sizes[step / 2] : -sizes[step / 2];
}

}  // namespace tessel::test
