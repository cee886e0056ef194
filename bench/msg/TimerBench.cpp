// Timer accuracy and message latency on the real clock.
//
// Accuracy: a 5 ms periodic timer runs for 133 ticks (a music fade) and the wall time to the
// last dispatched tick is compared with 665 ms; the reference is a loop of 133 relative 5 ms
// sleeps, which drifts by its wake-up latency every step. Target: within 3 %.
// Latency: from the post in the timer callback to the dispatch on the UI thread, with ten
// animation slots and a 2 ms fade running; the reference is the fade slot alone. Target: p99
// below 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr UINT WM_TICK = WM_USER + 10;

std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch()).count();
}

void PostStamped(UINT id, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_TICK, id, static_cast<LPARAM>(NowUs()));
}

class TickWnd : public CWnd {
public:
    TickWnd() { CreateWnd(nullptr, "bench", RECT{}); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TICK) {
            const std::int64_t now = NowUs();
            if (wParam == watched) {
                ++ticks;
                latenciesUs.push_back(now - lParam);
                if (ticks == stopAfter) PostQuitMessage(0);
            }
            lastUs = now;
        }
        return 0;
    }
    UINT watched = 0;
    int ticks = 0;
    int stopAfter = 0;
    std::int64_t lastUs = 0;
    std::vector<std::int64_t> latenciesUs;
};

void BM_Periodic5msFor133Ticks(benchmark::State& state) {
    UseClock(ClockKind::Real);
    double worst = 0;
    for (auto _ : state) {
        ResetMessageQueue();
        TickWnd wnd;
        wnd.stopAfter = 133;
        const std::int64_t start = NowUs();
        wnd.watched = timeSetEvent(5, 1, PostStamped, wnd.GetSafeHwnd(), TIME_PERIODIC);
        RunMessageLoop();
        timeKillEvent(wnd.watched);
        const double error = std::abs(static_cast<double>(wnd.lastUs - start) / 665000.0 - 1.0) * 100.0;
        worst = std::max(worst, error);
    }
    state.counters["error_pct"] = worst;
}

void BM_Sleep5msFor133Steps_Reference(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        const std::int64_t start = NowUs();
        for (int i = 0; i < 133; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worst = std::max(worst, std::abs(static_cast<double>(NowUs() - start) / 665000.0 - 1.0) * 100.0);
    }
    state.counters["error_pct"] = worst;
}

// Post-to-dispatch latency of the 2 ms fade slot over one second, with `animations` more slots.
void Latency(benchmark::State& state, int animations) {
    UseClock(ClockKind::Real);
    std::vector<std::int64_t> all;
    for (auto _ : state) {
        ResetMessageQueue();
        TickWnd wnd;
        std::vector<UINT> others;
        for (int i = 0; i < animations; ++i)
            others.push_back(timeSetEvent(16 + 7 * i, 1, PostStamped, wnd.GetSafeHwnd(), TIME_PERIODIC));
        wnd.stopAfter = 500;
        wnd.watched = timeSetEvent(2, 1, PostStamped, wnd.GetSafeHwnd(), TIME_PERIODIC);
        RunMessageLoop();
        timeKillEvent(wnd.watched);
        for (UINT id : others) timeKillEvent(id);
        all.insert(all.end(), wnd.latenciesUs.begin(), wnd.latenciesUs.end());
    }
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        state.counters["p50_ms"] = static_cast<double>(all[all.size() / 2]) / 1000.0;
        state.counters["p99_ms"] = static_cast<double>(all[all.size() * 99 / 100]) / 1000.0;
        state.counters["max_ms"] = static_cast<double>(all.back()) / 1000.0;
    }
}

void BM_LatencyFadeWithTenAnimations(benchmark::State& state) { Latency(state, 10); }
void BM_LatencyFadeAlone_Reference(benchmark::State& state) { Latency(state, 0); }

}  // namespace

BENCHMARK(BM_Periodic5msFor133Ticks)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sleep5msFor133Steps_Reference)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LatencyFadeWithTenAnimations)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LatencyFadeAlone_Reference)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
