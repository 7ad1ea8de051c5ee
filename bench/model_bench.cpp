// Filling racks with 1U components through AddChild: 40 racks, then 80, each
// time in the same process; the median of the time(2n)/time(n) ratios shows
// how placement grows with the number of racks (linear: 2). Also reports the
// heap held per placed component, racks and compartments included.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/sample_catalog.h"
#include "catalog/database.h"
#include "catalog/tcomponent.h"
#include "model/icomponent.h"

namespace {

constexpr int kRacks = 40;
constexpr int kUnitsPerRack = 42;

using benchsupport::SampleCatalog;

// `racks` racks, each with a 1U server in every unit; the number placed.
int Fill(int racks, std::vector<std::unique_ptr<IComponent>>& out) {
  const CTBase* rackRow = SampleCatalog().GetTBase("R42");
  const CTBase* serverRow = SampleCatalog().GetTBase("S1U");
  int placed = 0;
  for (int r = 0; r < racks; ++r) {
    std::unique_ptr<IComponent> rack(rackRow->CreateComponent());
    IComponent* eia = nullptr;
    for (IComponent* c : rack->GetObjectList()) {
      if (c->IsA("EIASPACE", false)) eia = c;
    }
    for (int u = 0; u < kUnitsPerRack; ++u) {
      std::unique_ptr<IComponent> server(serverRow->CreateComponent());
      if (eia->AddChild(server.get()) == 0) {
        server.release();
        ++placed;
      }
    }
    out.push_back(std::move(rack));
  }
  return placed;
}

void BM_FillRacks(benchmark::State& state) {
  if (SampleCatalog().GetTBase("R42") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  std::vector<double> ratios;
  double bytesPerComponent = 0.0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<IComponent>> small;
    std::vector<std::unique_ptr<IComponent>> large;
    const auto t0 = std::chrono::steady_clock::now();
    Fill(kRacks, small);
    const auto t1 = std::chrono::steady_clock::now();
    const std::size_t before = mallinfo2().uordblks;
    const auto t2 = std::chrono::steady_clock::now();
    const int placed = Fill(2 * kRacks, large);
    const auto t3 = std::chrono::steady_clock::now();
    bytesPerComponent = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(placed);
    ratios.push_back(std::chrono::duration<double>(t3 - t2).count() / std::chrono::duration<double>(t1 - t0).count());
    if (placed != 2 * kRacks * kUnitsPerRack) state.SkipWithError("not every unit took its server");
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["time_2n_over_n"] = ratios[ratios.size() / 2];
  state.counters["heap_bytes_per_placed_component"] = bytesPerComponent;
}
BENCHMARK(BM_FillRacks)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
