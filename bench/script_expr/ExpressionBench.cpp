// The cost of one script expression with variables (what every let and if pays) against the same
// arithmetic written in C++, and name lookup against a linear walk of the variable table.
#include <benchmark/benchmark.h>

#include <cstring>

#include "script/Variables.h"

namespace {

// A condition of the kind the scripts test in loops.
constexpr const char* kCondition = "$10+@5*3>=A-2&#3==1";

void Prepare(CValiableList& store) {
    store.SetVal("$10", 120);
    store.SetVal("@5", 7);
    store.SetVal("A", 30);
    store.SetVal("#3", 1);
}

void BM_EvaluateCondition(benchmark::State& state) {
    CValiableList store;
    Prepare(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.Evaluate(kCondition));
}
BENCHMARK(BM_EvaluateCondition);

// Reference: the same condition on plain ints read through memory.
void BM_PlainCondition(benchmark::State& state) {
    volatile int n10 = 120, c5 = 7, a = 30, f3 = 1;
    for (auto _ : state) {
        int v = ((n10 + c5 * 3 >= a - 2) & (f3 == 1));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_PlainCondition);

void BM_LetIncrement(benchmark::State& state) {
    CValiableList store;
    Prepare(store);
    for (auto _ : state) store.SetVal("$10", store.Evaluate("$10+1") & 0x7FFF);
}
BENCHMARK(BM_LetIncrement);

void BM_LookupByName(benchmark::State& state) {
    CValiableList store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetVal("$229"));
        benchmark::DoNotOptimize(store.GetVal("@2047"));
    }
}
BENCHMARK(BM_LookupByName);

// Reference: comparing every table name in the family's range, as a scan would.
void BM_LookupLinearScan(benchmark::State& state) {
    CValiableList store;
    auto scan = [&](const char* name, int first, int last) {
        for (int i = first; i < last; ++i)
            if (std::strcmp(store.m_aVal[static_cast<size_t>(i)].m_szName, name) == 0)
                return store.m_aVal[static_cast<size_t>(i)].m_pValues[0];
        return 0;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan("$229", kNumberBase, kRegisterBase));
        benchmark::DoNotOptimize(scan("@2047", kCounterBase, kNumberBase));
    }
}
BENCHMARK(BM_LookupLinearScan);

}  // namespace

BENCHMARK_MAIN();
