// The option parts of an export and of an import must grow linearly: every
// export gives every component and cable its part anew, carrying over the
// part of the export before, and an import makes a component of every part it
// reads. Each figure is time(2n) / time(n), both measured in the same
// iteration as the best of a few runs, so that a busy machine slows both
// alike; the median over the iterations is printed (target <= 2.2). The
// configurations hold racks of the shipped sample catalog filled with 1U
// servers, and components on the floor; only the registrations and the
// placement of the parts are timed.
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
#include "model/simple_component_record.h"
#include "model/simple_data_manager.h"
#include "tests/support/null_doc_services.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::SampleCatalog;

constexpr int kServersPerRack = 20;

// A document that only answers catalog look-ups, for the import.
class CCatalogDocument : public testsupport::CNullDocServices {
 public:
  CDatabase* GetDatabase() override { return &SampleCatalog(); }
  const CTBase* GetTBase(const std::string& gid) override { return SampleCatalog().GetTBase(gid); }
};

// A suite of `racks` racks of 1U servers and a floor of as many servers.
std::unique_ptr<CConfiguration> Filled(int racks) {
  auto configuration = std::make_unique<CConfiguration>();
  configuration->GetFloorArea().SetLayoutRect(0, 0, 1600, 900);
  const CTBase* rackRow = SampleCatalog().GetTBase("R42");
  const CTBase* serverRow = SampleCatalog().GetTBase("S1U");
  for (int r = 0; r < racks; ++r) {
    IComponent* rack = rackRow->CreateComponent();
    configuration->GetSuiteArea().AppendRack(rack);
    std::vector<IComponent*> below;
    rack->CollectDescendants(below, -1, -1);
    IComponent* eia = nullptr;
    for (IComponent* c : below) {
      if (c->IsA("EIASPACE", false)) eia = c;
    }
    for (int s = 0; s < kServersPerRack && eia != nullptr; ++s) {
      std::unique_ptr<IComponent> server(serverRow->CreateComponent());
      if (eia->AddChild(server.get()) == 0) server.release();
    }
  }
  for (int s = 0; s < racks * kServersPerRack; ++s)
    configuration->GetFloorArea().AddChild(serverRow->CreateComponent());
  return configuration;
}

// The seconds of two exports of a configuration of `racks` racks: the first
// makes every part, the second carries each over.
double TimeExports(int racks) {
  malloc_trim(0);
  std::unique_ptr<CConfiguration> configuration = Filled(racks);
  const auto start = Clock::now();
  configuration->CollectOptionParts();
  configuration->CollectOptionParts();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  configuration.reset();
  return seconds;
}

// The seconds of reading `count` parts of unmounted servers and making their
// components (which the floor, without rules, leaves behind again).
double TimeImport(int count) {
  malloc_trim(0);
  CCatalogDocument document;
  auto configuration = std::make_unique<CConfiguration>(&document, nullptr, nullptr);
  CSimpleComponentRecord record;
  record.partNumber = "TRS100";
  record.gid = "S1U";
  record.componentType = "server";
  record.status = "unmounted";
  record.mountable = true;
  const auto start = Clock::now();
  CSimpleDataManager& parts = configuration->GetSimpleDataManager();
  for (int i = 0; i < count; ++i) parts.AddItem(record, true);
  parts.PlaceRacks();
  parts.PlaceUnmountedItems();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  configuration.reset();
  return seconds;
}

double g_exportRatio = 0.0;
double g_importRatio = 0.0;

template <class Time>
void Growth(benchmark::State& state, int n, Time time, double& figure) {
  if (SampleCatalog().GetTBase("R42") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  constexpr int kRuns = 3;
  std::vector<double> ratios;
  for (auto _ : state) {
    double once = 1e9;
    double twice = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      once = std::min(once, time(n));
      twice = std::min(twice, time(2 * n));
    }
    ratios.push_back(twice / once);
  }
  std::sort(ratios.begin(), ratios.end());
  figure = ratios[ratios.size() / 2];
  state.counters["ratio"] = figure;
}

void BM_Exports20Then40Racks(benchmark::State& state) { Growth(state, 20, TimeExports, g_exportRatio); }

void BM_Import500Then1000Parts(benchmark::State& state) { Growth(state, 500, TimeImport, g_importRatio); }

BENCHMARK(BM_Exports20Then40Racks)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Import500Then1000Parts)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
  if (!foundation::XmlPlatformInit()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("export: time(40 racks) / time(20 racks) = %.2f (median; target <= 2.2)\n", g_exportRatio);
  std::printf("import: time(1000 parts) / time(500 parts) = %.2f (median; target <= 2.2)\n", g_importRatio);
  return 0;
}
