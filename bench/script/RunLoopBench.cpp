// The interpreter on the real view (headless, virtual clock): a while loop of 10^6 passes with
// let and if, against the same loop written in C++ over the same variable store (the cost of the
// expressions alone); and a chain of 10^4 jumps across 250 scripts of 200 labels, against one
// label search walking every label list.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchEngine.h"
#include "script/AcdArchive.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

namespace {

using tessel::bench::BenchConfig;
using tessel::bench::BenchEngine;
using tessel::bench::WriteFile;

// The engine on a game folder holding the given scripts; the start-up load has run.
class Engine : public BenchEngine {
public:
    explicit Engine(const std::vector<AcdSource>& scripts)
        : BenchEngine("bench_script_runloop", [&](const tessel::bench::fs::path& dir) {
              WriteFile(dir / "aecfg", BenchConfig(1));
              WriteFile(dir / "script" / "01", BuildScriptArchive(scripts));
          }) {}
    // Runs the start script again from its first line, to its halt.
    void RunFromStart() {
        View().m_script.m_nCurScript = View().m_script.m_scripts.m_nAutorunScript;
        View().m_script.m_nPC = 0;
        View().m_script.m_blockStack.clear();
        View().m_script.m_callStack.clear();
        RunScript(View());
    }
};

// 1000 x 1000 passes: registers hold at most 65536, so the 10^6 passes are two nested loops.
constexpr const char kLoop[] =
    "let \"A\" 0\n"
    "while A<1000\n{\n"
    "  let \"B\" 0\n"
    "  while B<1000\n{\n"
    "    let \"B\" B+1\n"
    "    if B==500\n{\n      let \"C\" C+1\n}\n"
    "}\n"
    "  let \"A\" A+1\n"
    "}\n"
    "14\n";
// Lines dispatched by one run of kLoop.
constexpr long long kLoopLines = 1 + 1001 + 1000LL * (1 + 1001 + 3 * 1000 + 2 + 1 + 1) + 1;

void BM_WhileLoopMillionPasses(benchmark::State& state) {
    Engine engine({AcdSource{"autorun.acd", kLoop}});
    for (auto _ : state) engine.RunFromStart();
    if (GetVar(engine.View(), "A") != 1000 || GetVar(engine.View(), "B") != 1000) state.SkipWithError("loop did not finish");
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLoopLines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["passes/s"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("target: lines/s >= 10M");
}
BENCHMARK(BM_WhileLoopMillionPasses)->Unit(benchmark::kMillisecond);

// Reference: the same expressions and stores, in C++, through the same store.
void BM_WhileLoopExpressionsOnly(benchmark::State& state) {
    CValiableList vars;
    for (auto _ : state) {
        vars.SetVal("A", vars.Evaluate("0"));
        while (vars.Evaluate("A<1000") == 1) {
            vars.SetVal("B", vars.Evaluate("0"));
            while (vars.Evaluate("B<1000") == 1) {
                vars.SetVal("B", vars.Evaluate("B+1"));
                if (vars.Evaluate("B==500") != 0) vars.SetVal("C", vars.Evaluate("C+1"));
            }
            vars.SetVal("A", vars.Evaluate("A+1"));
        }
    }
    state.counters["passes/s"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WhileLoopExpressionsOnly)->Unit(benchmark::kMillisecond);

constexpr int kScripts = 250;
constexpr int kLabelsPerScript = 200;
constexpr int kJumps = 10000;

// Script s holds the chain labels j with j % 250 == s, each followed by the jump to label j + 1
// (always in the next script), and filler labels up to 200; script 0 is the start script.
std::vector<AcdSource> JumpScripts() {
    std::vector<std::string> text(kScripts);
    text[0] = "jmp \"J0\"\n";
    for (int j = 0; j <= kJumps; ++j) {
        std::string& t = text[static_cast<size_t>(j % kScripts)];
        t += "label \"J" + std::to_string(j) + "\"\n";
        t += j < kJumps ? "jmp \"J" + std::to_string(j + 1) + "\"\n" : "14\n";
    }
    std::vector<AcdSource> sources;
    for (int s = 0; s < kScripts; ++s) {
        const int chainLabels = (kJumps + 1) / kScripts + (s < (kJumps + 1) % kScripts ? 1 : 0);
        for (int k = chainLabels; k < kLabelsPerScript; ++k)
            text[static_cast<size_t>(s)] += "label \"F" + std::to_string(s) + "_" + std::to_string(k) + "\"\n14\n";
        char name[16];
        std::snprintf(name, sizeof name, "s%03d.acd", s);
        sources.push_back(AcdSource{s == 0 ? CString("autorun.acd") : CString(name), text[static_cast<size_t>(s)]});
    }
    return sources;
}

void BM_JumpChainAcrossScripts(benchmark::State& state) {
    Engine engine(JumpScripts());
    for (auto _ : state) engine.RunFromStart();
    if (engine.View().m_script.m_nPC < 0 || !engine.View().m_script.m_bBadOpcode) state.SkipWithError("chain did not finish");
    state.counters["jumps/s"] = benchmark::Counter(kJumps + 1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_JumpChainAcrossScripts)->Unit(benchmark::kMillisecond);

// Reference: one search that walks every script's label list comparing names, for a label of
// the last script.
void BM_LinearLabelSearchOnce(benchmark::State& state) {
    Engine engine(JumpScripts());
    const CScriptSet& set = engine.View().m_script.m_scripts;
    const CString target("J9999");
    for (auto _ : state) {
        int hits = 0;
        for (int s = 0; s < set.m_nScriptCount; ++s)
            for (DWORD n : set[s].m_lstLabels) hits += set[s].m_pLines[n].m_astrArg[0] == target;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["searches/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LinearLabelSearchOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
