// Compiling rule programs happens every time a configuration is made (all 21
// files of the solution are read and tokenised), so it must stay far below a
// millisecond for the shipped files. Baseline: opening and reading the same
// 21 files without finding or tokenising them; tokenising their texts from
// memory shows the compiler's own share. The shipped programs are still
// short, so a generated set of 21 programs of a few hundred lines each shows
// what making a configuration will cost as they grow, and a generated 1 MB
// program how the compiler scales with the size of a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "rules/rule_files.h"
#include "rules/rule_program.h"

namespace {

const std::string kAppDir = std::string(TOVRIN_DATA_DIR) + "/";
const std::string kSolutionPath = "GeneralPurpose\\";
constexpr rules::RuleOwner kOwners[] = {
    rules::RuleOwner::kRuleManager, rules::RuleOwner::kAutoConnector, rules::RuleOwner::kValidator};

// The real paths of the 21 shipped files, found once.
std::vector<std::string> ShippedPaths() {
  std::vector<std::string> paths;
  for (rules::RuleOwner owner : kOwners)
    for (std::string_view name : rules::RuleFilesOf(owner))
      paths.push_back(rules::RuleFilePath(kAppDir, kSolutionPath, name));
  return paths;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The floor: opening and reading the 21 files, their paths already known.
void BM_ReadShippedFilesBaseline(benchmark::State& state) {
  const std::vector<std::string> paths = ShippedPaths();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& path : paths) {
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
          std::fopen(path.c_str(), "rb"), [](std::FILE* f) { return std::fclose(f); });
      char chunk[4096];
      bytes += std::fread(chunk, 1, sizeof chunk, file.get());
    }
    benchmark::DoNotOptimize(bytes);
  }
}

// The compiler without the file system: the 21 texts tokenised from memory.
void BM_TokeniseShippedTexts(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& path : ShippedPaths()) files.emplace_back(path, ReadAll(path));
  for (auto _ : state) {
    for (const auto& [path, text] : files) {
      CRuleProgram program(nullptr, nullptr);
      program.Compile(path, text);
      benchmark::DoNotOptimize(program.GetTokenCount());
    }
  }
}

// What making a configuration costs: the three owners' programs found,
// read and tokenised.
void BM_CompileShippedFiles(benchmark::State& state) {
  std::size_t tokens = 0;
  for (auto _ : state) {
    for (rules::RuleOwner owner : kOwners) {
      auto programs = rules::LoadRulePrograms(owner, kAppDir, kSolutionPath, nullptr, nullptr);
      for (const auto& program : programs) tokens += program->GetTokenCount();
    }
  }
  state.counters["tokens"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}

// About 1 MB of rules in the shape real ones take: comments, conditions,
// built-in calls with strings, numbers and selections.
std::string GeneratedProgram() {
  const std::string chunk =
      "// Place every server that still has a free power connector\n"
      "if (Find(SERVER) && !Mode(BUILD) || Preference(DENSITY == 2))\n"
      "{\n"
      "\tPlaceAll(SERVER [AVAILABLECON, NATIVECONN(POWER >= 1), POSITION(YPOSITION < 42)]);\n"
      "\tAddMessage(\"Server placed~in rack\", 0x1F, 2.5);\n"
      "\treturn 0;\n"
      "}\n";
  std::string text;
  text.reserve(1 << 20);
  while (text.size() < (1u << 20)) text += chunk;
  text += "return EXIT;\n";
  return text;
}

void BM_CompileGenerated1MB(benchmark::State& state) {
  const std::string path = (benchsupport::RunFolder() / "rules-1mb.txt").string();
  const std::string text = GeneratedProgram();
  std::ofstream(path, std::ios::binary) << text;
  std::size_t tokens = 0;
  for (auto _ : state) {
    CRuleProgram program(nullptr, nullptr);
    program.Load(path);
    tokens = program.GetTokenCount();
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
}

// One program of about 300 lines: a heading comment as the shipped programs
// have, then rules of the shapes that placement, cabling and validation
// programs take, each guarded by facts and ending in a return.
std::string GeneratedRuleFile(std::size_t file) {
  static const char* const kKinds[] = {"SERVER", "STORAGE", "SWITCH", "PDU", "UPS", "CONSOLE"};
  std::string text =
      "// Generated rules, file " + std::to_string(file) +
      ".\n// Runs on its event with every object of the configuration in the working\n"
      "// memory; EXIT ends the program, 0 starts it over.\n\n";
  for (int rule = 0; rule < 24; ++rule) {
    const std::string kind = kKinds[(file + static_cast<std::size_t>(rule)) % std::size(kKinds)];
    const std::string n = std::to_string(rule);
    if (rule % 2 == 0) {
      text += "// Rule " + n + ": place every " + kind + " that still has a free power connector\n"
              "if (Find(" + kind + ") && !Mode(BUILD) || Preference(DENSITY == " + n + "))\n{\n"
              "\tPlaceAll(" + kind + " [AVAILABLECON, NATIVECONN(POWER >= 1), POSITION(YPOSITION < 42)]);\n"
              "\tAddMessage(\"" + kind + " placed~in rack " + n + "\", 0x1F, 2.5);\n"
              "\treturn 0;\n}\n\n";
    } else {
      text += "// Rule " + n + ": cable every " + kind + " to the console switch\n"
              "if (Fact(AUTO_CONNECT) && Find(" + kind + " [NATIVECONN(CONSOLE >= 1)]) && !Fact(DONE_" + n + "))\n{\n"
              "\tConnect(" + kind + ", CONSOLE_SWITCH, \"KVM~port " + n + "\");\n"
              "\tAssert(DONE_" + n + ");\n"
              "\treturn 0;\n}\n\n";
    }
  }
  return text + "return EXIT;\n";
}

// The generated set, written once below the run's folder as a solution of
// its own: the application directory to load it from.
const std::string& GeneratedSet() {
  static const std::string appDir = [] {
    const std::filesystem::path rules = benchsupport::RunFolder() / "Generated" / "Rules";
    std::filesystem::create_directories(rules);
    std::size_t file = 0;
    for (rules::RuleOwner owner : kOwners) {
      for (std::string_view name : rules::RuleFilesOf(owner)) {
        const std::string leaf(name.substr(name.find('\\') + 1));
        std::ofstream(rules / leaf, std::ios::binary) << GeneratedRuleFile(file++);
      }
    }
    return benchsupport::RunFolder().string() + "/";
  }();
  return appDir;
}

// What making a configuration will cost once the programs are of that size.
void BM_CompileGeneratedSet(benchmark::State& state) {
  const std::string& appDir = GeneratedSet();
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = 0;
    for (rules::RuleOwner owner : kOwners) {
      auto programs = rules::LoadRulePrograms(owner, appDir, "Generated\\", nullptr, nullptr);
      for (const auto& program : programs) tokens += program->GetTokenCount();
    }
  }
  state.counters["tokens"] = static_cast<double>(tokens);
}

}  // namespace

BENCHMARK(BM_ReadShippedFilesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokeniseShippedTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileShippedFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileGeneratedSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileGenerated1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
