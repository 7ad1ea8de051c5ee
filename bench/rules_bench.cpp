// Compiling rule programs happens every time a configuration is made (all 21
// files of the solution are read and tokenised), so it must stay far below a
// millisecond for the shipped files. Baseline: opening and reading the same
// 21 files without finding or tokenising them; tokenising their texts from
// memory shows the compiler's own share, and a generated 1 MB program how it
// scales with the size of a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  const std::string path = "/tmp/tovrin-rules-bench.txt";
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
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_ReadShippedFilesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokeniseShippedTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileShippedFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileGenerated1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
