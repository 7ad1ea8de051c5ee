// Auto Connect on the shipped sample solution, as the command runs it once its
// choices are confirmed: a configuration with the real rule engines whose
// floor holds 40, 80 and then 160 servers (1U, 2U and 4U in turn) with an
// Ethernet switch for every eight, built (not timed) into standard racks with
// their rack PDUs and a console switch; then Auto Connect with the shipped
// choices (power, redundant, console, network), its validation included. Each
// iteration cables the three sizes back to back; the counters "ratio_80_40"
// and "ratio_160_80" are the medians of the paired time(2n)/time(n) (linear
// growth gives 2), "ms_160" the time of the largest, "connections_160" what
// it made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/sample_engines.h"
#include "model/connection.h"

namespace {

// Eight servers and the Ethernet switch their network ports go to (the
// sample's switch has eight ports).
const std::vector<std::string> kKinds = {"S1U", "S2U", "S4U", "S1U", "S2U", "S4U", "S1U", "S2U", "SW48"};

struct SRun {
  double seconds = -1.0;  // negative: the run failed
  std::size_t connections = 0;
};

// Builds `servers` servers with their switches, then times Auto Connect.
SRun Cable(int servers) {
  SRun run;
  auto configuration = benchsupport::ConfigurationOnTheFloor(servers + servers / 8, kKinds);
  if (configuration == nullptr || configuration->Build() != 0 || !configuration->GetFloorArea().IsEmpty()) return run;
  const auto t0 = std::chrono::steady_clock::now();
  const int result = configuration->AutoConnect(false, false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (result != 7) return run;
  run.connections = configuration->GetConnections().size();
  // Each server's two supplies and a network port at least: a run that
  // cabled less is no measurement.
  if (run.connections < 3u * static_cast<std::size_t>(servers)) return run;
  run.seconds = seconds;
  return run;
}

using benchsupport::Median;

void BM_AutoConnect(benchmark::State& state) {
  if (benchsupport::SampleCatalog().GetTBase("R42") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  std::vector<double> small, middle, large;
  std::size_t made = 0;
  for (auto _ : state) {
    const SRun r1 = Cable(40);
    const SRun r2 = Cable(80);
    const SRun r4 = Cable(160);
    if (r1.seconds <= 0 || r2.seconds <= 0 || r4.seconds <= 0) {
      state.SkipWithError("Build or Auto Connect failed, or Auto Connect left the servers unpowered");
      return;
    }
    small.push_back(r1.seconds);
    middle.push_back(r2.seconds);
    large.push_back(r4.seconds);
    made = r4.connections;
  }
  if (small.empty()) return;
  std::vector<double> ratio1, ratio2;
  for (std::size_t i = 0; i < small.size(); ++i) {
    ratio1.push_back(middle[i] / small[i]);
    ratio2.push_back(large[i] / middle[i]);
  }
  state.counters["ratio_80_40"] = Median(ratio1);
  state.counters["ratio_160_80"] = Median(ratio2);
  state.counters["ms_160"] = Median(large) * 1e3;
  state.counters["connections_160"] = static_cast<double>(made);
}

}  // namespace

BENCHMARK(BM_AutoConnect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
