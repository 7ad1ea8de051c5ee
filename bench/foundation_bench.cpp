// The log's promise: an entry below the threshold costs a comparison, not a
// format. Baseline: an empty loop body; compare the dropped entry with it and
// with a written one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/log_file.h"

namespace {

const std::string kLogPath = "/tmp/tovrin-bench.log";

void BM_Baseline(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) benchmark::DoNotOptimize(x += 1);
}

void BM_LogBelowThreshold(benchmark::State& state) {
  CLogFile log(kLogPath, false);
  log.SetLevel(2);
  const std::string name = "GeneralPurpose/Database/W_W/common/Servers.xml";
  for (auto _ : state) log.Log(1, "CDatabase::LoadDb table %s row %d", name, 42);
}

void BM_LogWritten(benchmark::State& state) {
  CLogFile log(kLogPath, false);
  log.SetLevel(2);
  const std::string name = "GeneralPurpose/Database/W_W/common/Servers.xml";
  for (auto _ : state) log.Log(2, "CDatabase::LoadDb table %s row %d", name, 42);
  std::remove(kLogPath.c_str());
}

}  // namespace

BENCHMARK(BM_Baseline);
BENCHMARK(BM_LogBelowThreshold);
BENCHMARK(BM_LogWritten);
BENCHMARK_MAIN();
