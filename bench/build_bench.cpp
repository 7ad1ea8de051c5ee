// Build on the shipped sample solution, as the Build command runs it: a
// configuration with the real rule engines whose floor holds 250, 500 and then
// 1,000 components (1U, 2U and 4U servers, storage enclosures and switches in
// turn), Build with standard racks, high-voltage rack PDUs and a console
// switch. Each iteration builds the three sizes back to back; the counters
// "ratio_500_250" and "ratio_1000_500" are the medians of the paired
// time(2n)/time(n) (linear growth gives 2), "ms_1000" the time of the largest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/sample_engines.h"

namespace {

const std::vector<std::string> kKinds = {"S1U", "S2U", "S4U", "ST2U", "SW48"};

// Builds a configuration of `count` components on the floor; seconds, or a
// negative value when something stayed on the floor.
double Build(int count) {
  auto configuration = benchsupport::ConfigurationOnTheFloor(count, kKinds);
  if (configuration == nullptr) return -1.0;
  const auto t0 = std::chrono::steady_clock::now();
  const int result = configuration->Build();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (result != 0 || !configuration->GetFloorArea().IsEmpty()) return -1.0;
  return seconds;
}

using benchsupport::Median;

void BM_Build(benchmark::State& state) {
  if (benchsupport::SampleCatalog().GetTBase("R42") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  std::vector<double> small, middle, large;
  for (auto _ : state) {
    const double t1 = Build(250);
    const double t2 = Build(500);
    const double t4 = Build(1000);
    if (t1 <= 0 || t2 <= 0 || t4 <= 0) {
      state.SkipWithError("Build left components on the floor");
      return;
    }
    small.push_back(t1);
    middle.push_back(t2);
    large.push_back(t4);
  }
  if (small.empty()) return;
  std::vector<double> r1, r2;
  for (std::size_t i = 0; i < small.size(); ++i) {
    r1.push_back(middle[i] / small[i]);
    r2.push_back(large[i] / middle[i]);
  }
  state.counters["ratio_500_250"] = Median(r1);
  state.counters["ratio_1000_500"] = Median(r2);
  state.counters["ms_1000"] = Median(large) * 1e3;
}

}  // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
