// Placing components with the sample solution's "AutoOn.txt", one by one, as
// the rule manager does for each drop: a new interpreter whose working memory
// holds the current rack with what it holds and the new component. 100 and
// then 200 1U servers of the shipped sample catalog go into 42U racks, timed
// back to back in each iteration; the counter "ratio" is the median of the
// paired time(2n)/time(n) (linear growth gives 2). "ns_per_placement" is the
// time of one placement through the rules, "ns_per_add_child" that of putting
// the same server straight into the rack's mounting space, and "overhead"
// their quotient: what the rule program costs on top of the placement itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "catalog/database.h"
#include "catalog/tbase.h"
#include "foundation/log_file.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/model_factory.h"
#include "rules/rule_files.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_program.h"

namespace {

constexpr int kComponents = 100;
constexpr int kUnitsPerRack = 42;

// The shipped catalog and its "AutoOn.txt", loaded once.
class CSample {
 public:
  CSample()
      : log_((benchsupport::RunFolder() / "placement.log").string(), false), db_(&log_), program_(nullptr, &log_) {
    log_.SetLevel(CLogFile::kFatal);
    InstallModelFactory(db_);
    loaded_ = db_.SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W") &&
              program_.Load(rules::RuleFilePath(TOVRIN_DATA_DIR "/", "GeneralPurpose\\", "Rules\\AutoOn.txt"));
  }
  bool IsLoaded() const { return loaded_; }
  IComponent* Make(const char* gid) const {
    const CTBase* row = db_.GetTBase(gid);
    return row != nullptr ? row->CreateComponent() : nullptr;
  }
  const CRuleProgram& AutoOn() const { return program_; }

 private:
  CLogFile log_;
  CDatabase db_;
  CRuleProgram program_;
  bool loaded_ = false;
};

CSample& Sample() {
  static CSample sample;
  return sample;
}

// A configuration with enough empty 42U racks for `count` servers, and the
// servers, not yet placed.
struct SSetUp {
  std::unique_ptr<CConfiguration> configuration = std::make_unique<CConfiguration>();
  std::vector<IComponent*> racks;
  std::vector<IComponent*> servers;

  explicit SSetUp(int count) {
    for (int r = 0; r < (count + kUnitsPerRack - 1) / kUnitsPerRack; ++r) {
      racks.push_back(Sample().Make("R42"));
      configuration->GetSuiteArea().AppendRack(racks.back());
    }
    for (int i = 0; i < count; ++i) servers.push_back(Sample().Make("S1U"));
  }
  ~SSetUp() {
    for (IComponent* s : servers)
      if (s->GetParent() == nullptr) delete s;
  }
  SSetUp(const SSetUp&) = delete;
  SSetUp& operator=(const SSetUp&) = delete;
};

// Every server through "AutoOn.txt" into the rack whose turn it is; seconds.
double PlaceWithRules(SSetUp& setUp) {
  const auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < setUp.servers.size(); ++i) {
    IComponent* rack = setUp.racks[i / kUnitsPerRack];
    IComponent* server = setUp.servers[i];
    setUp.configuration->SetCurrentRack(rack);
    CRuleInterpreter interpreter(setUp.configuration.get());
    std::vector<IComponent*> held;
    rack->CollectDescendants(held, -1, -1);
    for (IComponent* h : held) interpreter.AddObject(h);
    interpreter.AddObject(rack);
    interpreter.AddObject(server);
    interpreter.AddNewComponent(server);
    const int result = interpreter.Run(Sample().AutoOn());
    benchmark::DoNotOptimize(result);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The same servers straight into the racks' mounting spaces; seconds.
double PlaceDirectly(SSetUp& setUp) {
  std::vector<IComponent*> spaces;
  for (IComponent* rack : setUp.racks) {
    std::vector<IComponent*> held;
    rack->CollectDescendants(held, -1, -1);
    for (IComponent* h : held)
      if (h->IsA("EIASPACE", false)) spaces.push_back(h);
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < setUp.servers.size(); ++i) {
    const int result = spaces[i / kUnitsPerRack]->AddChild(setUp.servers[i]);
    benchmark::DoNotOptimize(result);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool AllPlaced(const SSetUp& setUp) {
  return std::all_of(setUp.servers.begin(), setUp.servers.end(), [](const IComponent* s) {
    return s->GetParent() != nullptr && s->GetParent()->IsA("EIASPACE", false);
  });
}

void BM_AutoOnPlacement(benchmark::State& state) {
  if (!Sample().IsLoaded()) {
    state.SkipWithError("the sample catalog or its AutoOn.txt did not load");
    return;
  }
  std::vector<double> ratios;
  double ruleTime = 0;
  double directTime = 0;
  for (auto _ : state) {
    SSetUp small(kComponents);
    SSetUp large(2 * kComponents);
    SSetUp direct(kComponents);
    const double t1 = PlaceWithRules(small);
    const double t2 = PlaceWithRules(large);
    directTime += PlaceDirectly(direct);
    ruleTime += t1;
    ratios.push_back(t2 / t1);
    if (!AllPlaced(small) || !AllPlaced(large) || !AllPlaced(direct)) {
      state.SkipWithError("a server was not placed into a rack");
      return;
    }
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  const double runs = static_cast<double>(ratios.size());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["ns_per_placement"] = ruleTime * 1e9 / runs / kComponents;
  state.counters["ns_per_add_child"] = directTime * 1e9 / runs / kComponents;
  state.counters["overhead"] = ruleTime / directTime;
}

}  // namespace

BENCHMARK(BM_AutoOnPlacement)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK_MAIN();
