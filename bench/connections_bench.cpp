// Connecting server-PDU pairs from given candidates through the connection
// list and disconnecting them again: 100 pairs, then 200, each time in the
// same process; the median of the time(2n)/time(n) ratios shows how making
// and removing connections grows with their number (linear: 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/sample_catalog.h"
#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/tbase.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "model/basic_device.h"
#include "model/connection_info.h"
#include "model/connection_list.h"
#include "model/iauto_connector.h"
#include "model/icomponent.h"

namespace {

constexpr int kPairs = 100;

using benchsupport::SampleCatalog;

// Hands over the candidates prepared for the pair it is asked about.
class CGivenCandidates : public IAutoConnector {
 public:
  int ConnectComponents(const std::vector<std::string>&, IComponent*, const std::string&, IComponent*,
                        const std::string&, std::vector<std::unique_ptr<CConnectionInfo>>& out, bool) override {
    for (auto& record : next_) out.push_back(std::move(record));
    next_.clear();
    return 0;
  }
  void ConnectByViewKind(int, IComponent*, std::vector<std::unique_ptr<CConnectionInfo>>&) override {}
  int RunAutoConnect(bool, bool) override { return 0; }
  int RackConnect(const std::vector<std::string>&, bool) override { return 0; }
  std::vector<std::unique_ptr<CConnectionInfo>> next_;
};

// A cord of the row from the PDU's first C13 outlet to the server's first inlet.
std::unique_ptr<CConnectionInfo> Cord(IComponent& pdu, IComponent& server, const std::string& cable) {
  const auto* row = dynamic_cast<const CTPlugElement*>(SampleCatalog().GetByGlobalId(cable));
  const auto* plug = dynamic_cast<const CTConnector*>(SampleCatalog().GetByGlobalId("CN_" + cable + "_A0"));
  const auto* socket = dynamic_cast<const CTConnector*>(SampleCatalog().GetByGlobalId("CN_" + cable + "_B0"));
  auto record = std::make_unique<CConnectionInfo>();
  record->SetConnectionType("POWER_CONNECTION");
  record->SetEndComponent(1, &pdu);
  record->SetEndConnector(1, pdu.GetDevice()->FindConnector("CN_PDU1U_C13_01"));
  record->SetEndComponent(2, &server);
  record->SetEndConnector(2, server.GetDevice()->FindConnector("CN_S2U_PSU1"));
  record->SetCableRow(row);
  record->AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{row, plug, socket}));
  return record;
}

// Connects `pairs` servers to their PDUs from three candidates each, then
// deletes every connection; the seconds taken, or a negative value when a
// pair stayed unconnected.
double ConnectAndDisconnect(int pairs) {
  std::vector<std::unique_ptr<IComponent>> servers;
  std::vector<std::unique_ptr<IComponent>> pdus;
  for (int i = 0; i < pairs; ++i) {
    servers.emplace_back(SampleCatalog().GetTBase("S2U")->CreateComponent());
    pdus.emplace_back(SampleCatalog().GetTBase("PDU1U")->CreateComponent());
  }
  CConnectionList list;
  CGivenCandidates finder;
  std::vector<std::vector<std::unique_ptr<CConnectionInfo>>> candidates(pairs);
  for (int i = 0; i < pairs; ++i) {
    for (const char* cable : {"CBL_PWR_C13_4M", "CBL_PWR_C13_2M", "INC_PWR_C13_2M"})
      candidates[i].push_back(Cord(*pdus[i], *servers[i], cable));
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < pairs; ++i) {
    finder.next_ = std::move(candidates[i]);
    if (list.ConnectComponents(finder, {}, pdus[i].get(), "POWER_OUT", servers[i].get(), "POWER_IN", false) != 0)
      return -1.0;
  }
  while (!list.GetConnections().empty()) list.DeleteConnection(list.GetConnections().back().get());
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_ConnectPairs(benchmark::State& state) {
  if (SampleCatalog().GetTBase("S2U") == nullptr || SampleCatalog().GetTBase("PDU1U") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  std::vector<double> ratios;
  for (auto _ : state) {
    const double small = ConnectAndDisconnect(kPairs);
    const double large = ConnectAndDisconnect(2 * kPairs);
    if (small <= 0.0 || large <= 0.0) {
      state.SkipWithError("a pair was not connected");
      return;
    }
    ratios.push_back(large / small);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["time_2n_over_n"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_ConnectPairs)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
