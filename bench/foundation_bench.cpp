// The log's promise: an entry below the threshold costs a comparison, not a
// format. Baseline: an empty loop body; compare the dropped entry with it and
// with a written one. The level is hidden from the optimiser and the log's
// threshold read anew each time, so that the dropped entry measures the
// threshold test instead of a call removed at compile time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "foundation/log_file.h"

namespace {

std::string LogPath() { return (benchsupport::RunFolder() / "bench.log").string(); }

void BM_Baseline(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) benchmark::DoNotOptimize(x += 1);
}

void BM_LogBelowThreshold(benchmark::State& state) {
  CLogFile log(LogPath(), false);
  log.SetLevel(2);
  const std::string name = "GeneralPurpose/Database/W_W/common/Servers.xml";
  int level = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level);
    log.Log(level, "CDatabase::LoadDb table %s row %d", name, 42);
    // The threshold may have changed: it is read again on the next entry.
    benchmark::ClobberMemory();
  }
}

void BM_LogWritten(benchmark::State& state) {
  CLogFile log(LogPath(), false);
  log.SetLevel(2);
  const std::string name = "GeneralPurpose/Database/W_W/common/Servers.xml";
  int level = 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level);
    log.Log(level, "CDatabase::LoadDb table %s row %d", name, 42);
  }
}

}  // namespace

BENCHMARK(BM_Baseline);
BENCHMARK(BM_LogBelowThreshold);
BENCHMARK(BM_LogWritten);
BENCHMARK_MAIN();
