// The configuration helper's walk over the whole port graph and the power
// budget of every PDU, on 500 and then 1,000 connected components of the
// sample catalog, each time in the same process; the medians of the
// time(2n)/time(n) ratios show how both grow (linear: 2). The components
// stand in groups as a rack would hold them: a UPS feeding two PDUs, twelve
// servers on both PDUs, a switch with seven of them on its ports; each
// group's switch takes the first server of the group before, so the graph
// is one. SEARCH_N in the environment sets the smaller size instead (to see
// the growth at other sizes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/tbase.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "foundation/log_file.h"
#include "model/basic_device.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/connection_info.h"
#include "model/icomponent.h"
#include "model/model_factory.h"

namespace {

const int kComponents = std::getenv("SEARCH_N") ? std::atoi(std::getenv("SEARCH_N")) : 500;
constexpr int kServersPerGroup = 12;
constexpr int kServersOnSwitch = 7;
constexpr int kGroupSize = 4 + kServersPerGroup;
// Each part runs this often per measurement, so that one walk's few hundred
// microseconds are not lost in the timer's noise.
constexpr int kRepeats = 10;

CDatabase& Catalog() {
  static CLogFile log((benchsupport::RunFolder() / "bench.log").string(), false);
  static CDatabase* db = [] {
    auto* d = new CDatabase(&log);
    InstallModelFactory(*d);
    d->SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W");
    return d;
  }();
  return *db;
}

// Components joined by one cable each, with the power devices and a server
// to ask about. The configuration is declared last, so its connections go
// before the components they join.
struct SGraph {
  std::vector<std::unique_ptr<IComponent>> components;
  std::vector<IComponent*> pdus;
  IComponent* start = nullptr;
  IComponent* server = nullptr;
  std::unique_ptr<CConfiguration> configuration = std::make_unique<CConfiguration>();
};

IComponent* New(SGraph& graph, const char* gid) {
  graph.components.emplace_back(Catalog().GetTBase(gid)->CreateComponent());
  return graph.components.back().get();
}

bool Link(SGraph& graph, IComponent& a, const std::string& aConnector, IComponent& b, const std::string& bConnector,
          const std::string& cable, const char* type) {
  const auto* row = dynamic_cast<const CTPlugElement*>(Catalog().GetByGlobalId(cable));
  const auto* plug = dynamic_cast<const CTConnector*>(Catalog().GetByGlobalId("CN_" + cable + "_A0"));
  const auto* socket = dynamic_cast<const CTConnector*>(Catalog().GetByGlobalId("CN_" + cable + "_B0"));
  CConnectionInfo record;
  record.SetConnectionType(type);
  record.SetEndComponent(1, &a);
  record.SetEndConnector(1, a.GetDevice()->FindConnector(aConnector));
  record.SetEndComponent(2, &b);
  record.SetEndConnector(2, b.GetDevice()->FindConnector(bConnector));
  record.SetCableRow(row);
  record.SetCableConnectorRow(1, plug);
  record.SetCableConnectorRow(2, socket);
  record.AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{row, plug, socket}));
  return graph.configuration->AddConnection(record, false) == 0;
}

std::string Outlet(int i) { return (i < 9 ? "CN_PDU1U_C13_0" : "CN_PDU1U_C13_") + std::to_string(i + 1); }

// About `count` components in groups; false when a connection was refused.
bool Build(SGraph& graph, int count) {
  IComponent* previousServer = nullptr;
  for (int g = 0; g < count / kGroupSize; ++g) {
    IComponent* ups = New(graph, "UPS3K");
    IComponent* a = New(graph, "PDU1U");
    IComponent* b = New(graph, "PDU1U");
    IComponent* sw = New(graph, "SW48");
    graph.pdus.push_back(a);
    graph.pdus.push_back(b);
    bool ok = Link(graph, *ups, "CN_UPS3K_C13_1", *a, "CN_PDU1U_IN", "CBL_PWR_C13_2M", "POWER_CONNECTION") &&
              Link(graph, *ups, "CN_UPS3K_C13_2", *b, "CN_PDU1U_IN", "CBL_PWR_C13_2M", "POWER_CONNECTION") &&
              Link(graph, *ups, "CN_UPS3K_C13_3", *sw, "CN_SW48_PSU1", "CBL_PWR_C13_2M", "POWER_CONNECTION");
    if (previousServer != nullptr)
      ok = ok && Link(graph, *sw, "CN_SW48_P08", *previousServer, "CN_S2U_ETH2", "CBL_ETH_3M", "NETWORK_CONNECTION");
    for (int s = 0; s < kServersPerGroup && ok; ++s) {
      IComponent* server = New(graph, "S2U");
      if (s == 0) previousServer = server;
      ok = Link(graph, *a, Outlet(s), *server, "CN_S2U_PSU1", "CBL_PWR_C13_2M", "POWER_CONNECTION") &&
           Link(graph, *b, Outlet(s), *server, "CN_S2U_PSU2", "CBL_PWR_C13_2M", "POWER_CONNECTION");
      if (ok && s < kServersOnSwitch)
        ok = Link(graph, *sw, "CN_SW48_P0" + std::to_string(s + 1), *server, "CN_S2U_ETH1", "CBL_ETH_3M",
                  "NETWORK_CONNECTION");
    }
    if (!ok) return false;
    if (graph.start == nullptr) {
      graph.start = sw;
      graph.server = previousServer;
    }
  }
  return true;
}

struct STimes {
  double walk = -1.0;
  double budget = -1.0;
};

// The seconds of the walks over every connection from the first switch, and
// of the budgets of every PDU; negative when the graph could not be built or
// the walk missed a component.
STimes Measure(int count) {
  SGraph graph;
  if (!Build(graph, count)) return {};
  STimes times;
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<IComponent*> reached;
  for (int r = 0; r < kRepeats; ++r) {
    reached.clear();
    CConfigurationHelper::WalkConnectionsFrom(graph.start, "CONNECTOR", "COMPONENT", "COMPONENT", reached);
  }
  const auto t1 = std::chrono::steady_clock::now();
  if (reached.size() != graph.components.size()) return {};
  float sum = 0.0f;
  int supplied = 0;
  for (int r = 0; r < kRepeats; ++r) {
    for (IComponent* pdu : graph.pdus) {
      sum += graph.configuration->GetPowerLoad(pdu) + graph.configuration->GetAvailablePower(pdu) +
             graph.configuration->GetCurrentLoad(pdu, 200) + graph.configuration->GetAvailableCurrent(pdu, 200);
      supplied += graph.configuration->CanSupplyCurrent(200, pdu, graph.server) ? 1 : 0;
    }
  }
  const auto t2 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(supplied);
  times.walk = std::chrono::duration<double>(t1 - t0).count();
  times.budget = std::chrono::duration<double>(t2 - t1).count();
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_WalkAndPowerBudget(benchmark::State& state) {
  for (const char* gid : {"UPS3K", "PDU1U", "SW48", "S2U"}) {
    if (Catalog().GetTBase(gid) == nullptr) {
      state.SkipWithError("the sample catalog did not load");
      return;
    }
  }
  std::vector<double> walks;
  std::vector<double> budgets;
  std::vector<double> smallWalks;
  std::vector<double> largeWalks;
  for (auto _ : state) {
    const STimes small = Measure(kComponents);
    const STimes large = Measure(2 * kComponents);
    if (small.walk <= 0.0 || large.walk <= 0.0 || small.budget <= 0.0 || large.budget <= 0.0) {
      state.SkipWithError("the graph was not built or not walked whole");
      return;
    }
    walks.push_back(large.walk / small.walk);
    smallWalks.push_back(small.walk);
    largeWalks.push_back(large.walk);
    budgets.push_back(large.budget / small.budget);
  }
  state.counters["walk_time_2n_over_n"] = Median(walks);
  state.counters["budget_time_2n_over_n"] = Median(budgets);
  // The walks' own milliseconds (all repeats), to compare builds, not sizes.
  state.counters["walk_ms_n"] = Median(smallWalks) * 1e3;
  state.counters["walk_ms_2n"] = Median(largeWalks) * 1e3;
}
BENCHMARK(BM_WalkAndPowerBudget)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
