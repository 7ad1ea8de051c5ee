// Running rule programs. A generated program of 1,000 rules, each firing once
// and starting the program over, reports the time per executed statement
// (counter "ns_per_statement"), mostly if-statements whose conditions fail and
// whose blocks are skipped. A selection with a filter and two qualifiers over
// working memories of 1,000 and 2,000 components of the shipped sample
// catalog, timed back to back in each iteration, reports time(2n)/time(n) as
// the median of the paired ratios (counter "ratio"; linear growth gives 2).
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
#include "model/icomponent.h"
#include "model/model_factory.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"

namespace {

constexpr int kRules = 1000;
constexpr int kObjects = 1000;

// Rule i fires once: it marks itself and starts the program over, so pass k
// evaluates k conditions; the last pass evaluates all and returns.
std::string ChainProgram() {
  std::string text = "// generated: each rule fires once\n";
  for (int i = 1; i <= kRules; ++i) {
    const std::string n = std::to_string(i);
    text += "if (CanExecuteRule(" + n + ") && !Mode(STOP)) { DeleteRule(" + n + "); return 0; }\n";
  }
  return text + "return EXIT;\n";
}

// Pass k (1..kRules) executes k ifs and the fired rule's block, DeleteRule
// and return; the last pass kRules ifs and the final return.
constexpr double kChainStatements =
    static_cast<double>(kRules) * (kRules + 1) / 2 + 3.0 * kRules + kRules + 1;

const std::string kSelection =
    "ForEach (SERVER || POWER_DEVICE && !FWD_EXT [POSITION(YPOSITION >= 0), "
    "USEDCON(POWER == 0)]) { }\nreturn EXIT;\n";

// The shipped catalog, loaded once, and components of a few of its rows.
class CSample {
 public:
  CSample() : log_((benchsupport::RunFolder() / "interpreter.log").string(), false), db_(&log_) {
    log_.SetLevel(CLogFile::kFatal);
    InstallModelFactory(db_);
    loaded_ = db_.SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W");
  }
  bool IsLoaded() const { return loaded_; }
  std::vector<std::unique_ptr<IComponent>> Components(int count) {
    const char* gids[] = {"S1U", "S2U", "PDU1U", "ST2U", "SW48"};
    std::vector<std::unique_ptr<IComponent>> made;
    for (int i = 0; i < count; ++i) {
      const CTBase* row = db_.GetTBase(gids[i % std::size(gids)]);
      made.emplace_back(row != nullptr ? row->CreateComponent() : nullptr);
      if (!made.back()) made.pop_back();
    }
    return made;
  }

 private:
  CLogFile log_;
  CDatabase db_;
  bool loaded_ = false;
};

CSample& Sample() {
  static CSample sample;
  return sample;
}

void Fill(CRuleInterpreter& interpreter, const std::vector<std::unique_ptr<IComponent>>& objects) {
  for (const auto& object : objects) interpreter.AddObject(object.get());
}

void BM_RuleProgramStatements(benchmark::State& state) {
  if (!Sample().IsLoaded()) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  CRuleProgram program(nullptr, nullptr);
  program.Compile("Rules/Chain.txt", ChainProgram());
  const auto objects = Sample().Components(kObjects);
  double seconds = 0;
  for (auto _ : state) {
    CRuleInterpreter interpreter(nullptr);
    Fill(interpreter, objects);
    const auto t0 = std::chrono::steady_clock::now();
    const int result = interpreter.Run(program);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (result != 7) state.SkipWithError("the chain did not end with EXIT");
  }
  state.counters["ns_per_statement"] =
      seconds * 1e9 / (static_cast<double>(state.iterations()) * kChainStatements);
}

double TimeSelection(const CRuleProgram& program, const std::vector<std::unique_ptr<IComponent>>& objects) {
  CRuleInterpreter interpreter(nullptr);
  Fill(interpreter, objects);
  const auto t0 = std::chrono::steady_clock::now();
  const int result = interpreter.Run(program);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(result);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_SelectionGrowth(benchmark::State& state) {
  if (!Sample().IsLoaded()) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  CRuleProgram program(nullptr, nullptr);
  program.Compile("Rules/Select.txt", kSelection);
  const auto small = Sample().Components(kObjects);
  const auto large = Sample().Components(2 * kObjects);
  std::vector<double> ratios;
  double smallTime = 0;
  for (auto _ : state) {
    const double t1 = TimeSelection(program, small);
    const double t2 = TimeSelection(program, large);
    smallTime += t1;
    ratios.push_back(t2 / t1);
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["ns_per_candidate"] =
      smallTime * 1e9 / static_cast<double>(ratios.size()) / kObjects;
}

}  // namespace

BENCHMARK(BM_RuleProgramStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionGrowth)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK_MAIN();
