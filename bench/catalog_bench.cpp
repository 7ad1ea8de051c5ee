// The catalog loader's cost against the parser's own: a generated table of
// 20,000 rows x 30 fields with a national-language partner is loaded fully
// (definition, rows, keys, partner join), and the same two files are parsed
// by the bare progressive validating SAX2 parse with empty handlers. The
// ratio of the two, printed at the end with the heap the loaded table holds
// per row, is the figure to watch (target: at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"
#include "foundation/xml_support.h"

namespace {

constexpr int kRows = 20000;
constexpr int kFields = 30;

struct Catalog {
  std::filesystem::path dir;
  std::string grammar;
  std::string main;
  std::string partner;
};

const char* TypeOf(int field) {
  switch (field % 3) {
    case 0:
      return "varchar";
    case 1:
      return "int";
    default:
      return "float";
  }
}

void WriteMain(const std::string& path) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" name=\"Servers\" "
         "template=\"CTComponent\">\n<DDL type=\"base\">\n"
         "  <FIELD name=\"Global id\" shortName=\"gid\" type=\"varchar\" trim=\"full\"/>\n"
         "  <FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\" default=\"-\"/>\n"
         "  <FIELD name=\"Family\" shortName=\"famk\" type=\"varchar\"/>\n";
  for (int f = 3; f < kFields; ++f) {
    out << "  <FIELD name=\"Field " << f << "\" shortName=\"f" << f << "\" type=\"" << TypeOf(f)
        << "\" optional=\"true\"/>\n";
  }
  out << "  <KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/>\n"
         "  <KEY name=\"byFamily\" keyField=\"famk\" type=\"multiple\"/>\n</DDL>\n<DATA>\n";
  for (int r = 0; r < kRows; ++r) {
    out << "<ROW><gid>G" << r << "</gid><desc>Component number " << r << "</desc><famk>FAM"
        << r % 50 << "</famk>";
    for (int f = 3; f < kFields; ++f) {
      out << "<f" << f << ">";
      if (f % 3 == 0) {
        out << "text value " << f;
      } else if (f % 3 == 1) {
        out << r + f;
      } else {
        out << r * 0.5 + f;
      }
      out << "</f" << f << ">";
    }
    out << "</ROW>\n";
  }
  out << "</DATA>\n</TABLE>\n";
}

void WritePartner(const std::string& path) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" name=\"Servers\">\n"
         "<DDL type=\"nls\">\n"
         "  <FIELD name=\"Global id\" shortName=\"gid\" type=\"varchar\"/>\n"
         "  <FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
         "  <FIELD name=\"Local name\" shortName=\"lnm\" type=\"varchar\" optional=\"true\"/>\n"
         "  <KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/>\n</DDL>\n<DATA>\n";
  // Every tenth component is not sold in this country.
  for (int r = 0; r < kRows; ++r) {
    if (r % 10 == 9) continue;
    out << "<ROW><gid>G" << r << "</gid><desc>Lokale Beschreibung " << r << "</desc><lnm>Name "
        << r << "</lnm></ROW>\n";
  }
  out << "</DATA>\n</TABLE>\n";
}

const Catalog& GetCatalog() {
  static const Catalog catalog = [] {
    Catalog c;
    c.dir = benchsupport::RunFolder() / "table";
    std::filesystem::create_directories(c.dir / "W_W" / "common");
    std::filesystem::create_directories(c.dir / "W_W" / "W_W");
    c.grammar = (c.dir / "CatalogTable.xsd").string();
    std::filesystem::copy_file(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database/CatalogTable.xsd",
                               c.grammar, std::filesystem::copy_options::overwrite_existing);
    c.main = (c.dir / "W_W" / "common" / "Servers.xml").string();
    c.partner = (c.dir / "W_W" / "W_W" / "Servers.xml").string();
    WriteMain(c.main);
    WritePartner(c.partner);
    return c;
  }();
  return catalog;
}

bool BareParse(const Catalog& c) {
  benchsupport::CBareParser parser(false);
  return parser.Parse(c.partner, c.grammar) && parser.Parse(c.main, c.grammar);
}

bool FullLoad(const Catalog& c, CLogFile& log, std::unique_ptr<CTXmlDb>& main) {
  // The database's order: the partner first, then the main table joined with
  // it, then the partner is deleted.
  auto partner = std::make_unique<CTXmlDb>(&log);
  partner->SetGrammarRoot(c.dir.string());
  partner->SetLinkField("gid");
  main = std::make_unique<CTXmlDb>(&log);
  main->SetGrammarRoot(c.dir.string());
  const bool ok = partner->LoadDbFile(c.partner) && main->LoadWithNls(c.main, partner.get());
  partner.reset();
  return ok && main->GetRows() != nullptr && main->GetRows()->size() == kRows / 10 * 9;
}

void BM_BareParse(benchmark::State& state) {
  const Catalog& c = GetCatalog();
  for (auto _ : state) {
    if (!BareParse(c)) state.SkipWithError("bare parse failed");
  }
}

void BM_FullLoad(benchmark::State& state) {
  const Catalog& c = GetCatalog();
  CLogFile log((c.dir / "bench.log").string(), false);
  log.SetLevel(CLogFile::kInfo);
  for (auto _ : state) {
    std::unique_ptr<CTXmlDb> main;
    if (!FullLoad(c, log, main)) state.SkipWithError("full load failed");
    benchmark::DoNotOptimize(main->GetRows());
    // The catalog lives for the program's run: its tear-down is not load time.
    state.PauseTiming();
    main.reset();
    state.ResumeTiming();
  }
}

// The figure itself: each iteration times a bare parse and a full load back to
// back, so that a busy machine slows both alike, and the median of the
// per-pair ratios is reported, with the heap the loaded table holds per row.
// With --benchmark_repetitions the summary gives the median of the
// repetitions' figures.
std::vector<double> g_ratios;
double g_heapPerRow = 0.0;

void BM_LoadAgainstBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Catalog& c = GetCatalog();
  CLogFile log((c.dir / "bench.log").string(), false);
  log.SetLevel(CLogFile::kInfo);
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool bareOk = BareParse(c);
    const size_t heapBefore = benchsupport::HeapInUse();
    const auto t1 = Clock::now();
    std::unique_ptr<CTXmlDb> main;
    const bool fullOk = FullLoad(c, log, main);
    const auto t2 = Clock::now();
    if (fullOk) {
      g_heapPerRow = static_cast<double>(benchsupport::HeapInUse() - heapBefore) /
                     static_cast<double>(main->GetRows()->size());
    }
    main.reset();
    if (!bareOk || !fullOk) {
      state.SkipWithError("load failed");
      break;
    }
    ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                     std::chrono::duration<double>(t1 - t0).count());
  }
  if (ratios.empty()) return;
  const double ratio = benchsupport::Median(ratios);
  g_ratios.push_back(ratio);
  state.counters["ratio"] = ratio;
  state.counters["heap_bytes_per_row"] = g_heapPerRow;
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  if (!foundation::XmlPlatformInit()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_ratios.empty()) {
    std::printf("full load / bare progressive validating parse = %.2f (median of paired runs over %zu "
                "repetitions; target <= 1.30)\nheap held per row = %.0f bytes\n",
                benchsupport::Median(g_ratios), g_ratios.size(), g_heapPerRow);
  }
  return 0;
}
