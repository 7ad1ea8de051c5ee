// Filling a suite and a floor must grow linearly: a file of 80 racks or a
// floor of 1,000 components is read object by object. Each figure is
// time(2n) / time(n), both measured in the same iteration as the best of a few
// runs, so that a busy machine slows both alike; the median over the
// iterations is printed (target <= 2.2). The objects are made from the shipped
// sample catalog; only the adds are timed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/sample_catalog.h"
#include "catalog/database.h"
#include "catalog/tbase.h"
#include "foundation/xml_support.h"
#include "model/configuration.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::SampleCatalog;

// The seconds `add` takes for `count` new components of the row, in a fresh
// configuration. Each component is made just before its add and only the add
// is timed, so what is measured is the add itself, not how much of a large set
// of fresh components the cache still holds. The heap is first given back what
// earlier runs freed, so that no run pays for the one before it.
template <class Add>
double TimeAdds(const char* gid, int count, Add add) {
  malloc_trim(0);
  auto configuration = std::make_unique<CConfiguration>();
  configuration->GetFloorArea().SetLayoutRect(0, 0, 1600, 900);
  const CTBase* row = SampleCatalog().GetTBase(gid);
  Clock::duration total{};
  for (int i = 0; i < count; ++i) {
    IComponent* object = row->CreateComponent();
    const auto start = Clock::now();
    add(*configuration, object);
    total += Clock::now() - start;
  }
  configuration.reset();
  return std::chrono::duration<double>(total).count();
}

double g_suiteRatio = 0.0;
double g_floorRatio = 0.0;

template <class Add>
void Growth(benchmark::State& state, const char* gid, int n, Add add, double& figure) {
  if (SampleCatalog().GetTBase(gid) == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  constexpr int kRuns = 5;
  std::vector<double> ratios;
  for (auto _ : state) {
    double once = 1e9;
    double twice = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      once = std::min(once, TimeAdds(gid, n, add));
      twice = std::min(twice, TimeAdds(gid, 2 * n, add));
    }
    ratios.push_back(twice / once);
  }
  std::sort(ratios.begin(), ratios.end());
  figure = ratios[ratios.size() / 2];
  state.counters["ratio"] = figure;
}

void BM_AppendRacks40Then80(benchmark::State& state) {
  Growth(state, "R42", 40,
         [](CConfiguration& c, IComponent* rack) { c.GetSuiteArea().AppendRack(rack); }, g_suiteRatio);
}

void BM_FloorObjects500Then1000(benchmark::State& state) {
  Growth(state, "S1U", 500,
         [](CConfiguration& c, IComponent* object) {
           c.GetFloorArea().AddChild(object);
         },
         g_floorRatio);
}

BENCHMARK(BM_AppendRacks40Then80)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FloorObjects500Then1000)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  if (!foundation::XmlPlatformInit()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("suite: time(80 racks) / time(40 racks) = %.2f (median; target <= 2.2)\n", g_suiteRatio);
  std::printf("floor: time(1000 objects) / time(500 objects) = %.2f (median; target <= 2.2)\n", g_floorRatio);
  return 0;
}
