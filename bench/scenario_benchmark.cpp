// Loading a scenario: the default one with its event list replaced by N plain events, taken through
// vrxsim_load_scenario_text as the engine takes VRXSIM_SCENARIO's file. The time per event stays
// flat from 10 000 to 100 000 events when loading is linear; Google Benchmark fits the growth.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_scenarios.h"
#include "vrxsim.h"

namespace {

void ScenarioLoad(benchmark::State& state) {
    const auto events = static_cast<unsigned>(state.range(0));
    const std::string text = vrxbench::WithEvents(vrxsim_default_scenario(), events);
    char error[512] = {};
    for (auto _ : state) {
        if (vrxsim_load_scenario_text(text.c_str(), error, sizeof error) != 0) {
            state.SkipWithError(error);
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["per_event"] =
        benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ScenarioLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
