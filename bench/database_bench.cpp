// The whole catalog load (table list, every table with its rows and keys, the
// foreign values, the device pass and the menu) against the bare progressive
// validating parse of the same files in the same process, each grammar built
// once as the loader does within one load: the ratio is what the catalog's
// own work costs on top of reading XML (target: at most 1.6), printed with the
// heap held per loaded row (target: at most 1.4 KB). Also the shipped sample
// catalog's load against a bare parse of its files that builds every file's
// grammar anew, as each load did before grammars were kept for the load
// (target: at most 0.6).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/catalog_files.h"
#include "catalog/database.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"
#include "foundation/xml_support.h"

namespace {

constexpr int kTables = 100;
constexpr int kRowsPerTable = 500;
constexpr int kConnectors = 2000;

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = benchsupport::RunFolder() / "catalog";
  return folder;
}

const std::string kShipped = std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database";

using benchcatalog::TableHead;
using benchcatalog::WriteFile;

// The generated catalog: a family table, a connector table and 100 component
// tables of 500 rows, each row with 12 values, two families and three
// connectors, all named in the menu.
void Generate() {
  const fs::path base = benchcatalog::FreshCatalogFolder(Folder().filename().string());
  std::string list = "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"TableList.xsd\">\n";
  {
    std::string t = TableHead("Families", "CTFamily") +
                    "<DDL type=\"base\"><FIELD name=\"F\" shortName=\"famk\" type=\"varchar\"/>"
                    "<KEY name=\"pk\" keyField=\"famk\" priority=\"primary\"/></DDL><DATA>\n";
    for (int f = 0; f < 20; ++f) t += "<ROW><famk>FAM" + std::to_string(f) + "</famk></ROW>\n";
    WriteFile(base / "family/Families.xml", t + "</DATA></TABLE>\n");
    list += "<Table name=\"Families.xml\" type=\"family\"/>\n";
  }
  {
    std::string t = TableHead("Connectors", "CTConnector") +
                    "<DDL type=\"base\"><FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/>"
                    "<FIELD name=\"L\" shortName=\"cntl\" type=\"varchar\" optional=\"true\"/>"
                    "<FIELD name=\"W\" shortName=\"posw\" type=\"int\" optional=\"true\"/>"
                    "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL><DATA>\n";
    for (int c = 0; c < kConnectors; ++c)
      t += "<ROW><gid>K" + std::to_string(c) + "</gid><cntl>Port</cntl><posw>3</posw></ROW>\n";
    WriteFile(base / "common/Connectors.xml", t + "</DATA></TABLE>\n");
    list += "<Table name=\"Connectors.xml\" globalIndexField=\"gid\"/>\n";
  }
  std::string menu = "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"../Menu.xsd\" displayText=\"All\" iconIdx=\"0\" voltage=\"230\">\n";
  const std::string ddl =
      "<DDL type=\"base\">"
      "<FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/><FIELD name=\"P\" shortName=\"pn\" type=\"varchar\"/>"
      "<FIELD name=\"D\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>"
      "<FIELD name=\"H\" shortName=\"h\" type=\"float\" optional=\"true\"/>"
      "<FIELD name=\"W\" shortName=\"w\" type=\"float\" optional=\"true\"/>"
      "<FIELD name=\"De\" shortName=\"d\" type=\"float\" optional=\"true\"/>"
      "<FIELD name=\"Wg\" shortName=\"wght\" type=\"float\" optional=\"true\"/>"
      "<FIELD name=\"U\" shortName=\"hu\" type=\"int\" optional=\"true\"/>"
      "<FIELD name=\"Pw\" shortName=\"pwr\" type=\"float\" optional=\"true\"/>"
      "<FIELD name=\"V\" shortName=\"volttyp\" type=\"varchar\" optional=\"true\"/>"
      "<FIELD name=\"I\" shortName=\"iconidx\" type=\"int\" optional=\"true\"/>"
      "<FIELD name=\"B\" shortName=\"bmpnm\" type=\"varchar\" optional=\"true\"/>"
      "<FIELD name=\"Fs\" shortName=\"fam\" type=\"list\" optional=\"true\"><FIELD name=\"Fk\" shortName=\"famk\" type=\"varchar\"/></FIELD>"
      "<FIELD name=\"Cs\" shortName=\"cnts\" type=\"list\" optional=\"true\"><FIELD name=\"Ck\" shortName=\"cntk\" type=\"varchar\"/></FIELD>"
      "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/><KEY name=\"bypn\" keyField=\"pn\" type=\"multi\"/>"
      "<FOREIGNKEY keyField=\"fam.famk\" foreignFile=\"Families\" foreignKey=\"pk\"/>"
      "<FOREIGNKEY keyField=\"cnts.cntk\" foreignFile=\"Connectors\" foreignKey=\"pk\" name=\"Connector\"/></DDL><DATA>\n";
  for (int t = 0; t < kTables; ++t) {
    const std::string name = "T" + std::to_string(t);
    std::string text = TableHead(name, "CTComponent") + ddl;
    menu += "<MENU displayText=\"" + name + "\" iconIdx=\"1\"><ENTRY_ID file=\"" + name + "\">";
    for (int r = 0; r < kRowsPerTable; ++r) {
      const std::string gid = name + "_" + std::to_string(r);
      const int c = (t * kRowsPerTable + r) % (kConnectors - 3);
      text += "<ROW><gid>" + gid + "</gid><pn>TR-" + std::to_string(r) + "</pn><desc>Component " + gid +
              "</desc><h>87.1</h><w>482.6</w><d>750</d><wght>24</wght><hu>2</hu><pwr>650</pwr>"
              "<volttyp>hv</volttyp><iconidx>2</iconidx><bmpnm>Server2U.bmp</bmpnm>"
              "<fam><famk>FAM" + std::to_string(r % 20) + "</famk><famk>FAM" + std::to_string((r + 7) % 20) +
              "</famk></fam><cnts><cntk>K" + std::to_string(c) + "</cntk><cntk>K" + std::to_string(c + 1) +
              "</cntk><cntk>K" + std::to_string(c + 2) + "</cntk></cnts></ROW>\n";
      menu += "<KEY v=\"" + gid + "\"/>";
    }
    menu += "</ENTRY_ID></MENU>\n";
    WriteFile(base / ("common/" + name + ".xml"), text + "</DATA></TABLE>\n");
    list += "<Table name=\"" + name + ".xml\" globalIndexField=\"gid\"/>\n";
  }
  WriteFile(base / "TableList.xml", list + "</DATABASE>\n");
  WriteFile(base / "W_W/Menu.xml", menu + "</DATABASE>\n");
}

using CFileList = std::vector<std::pair<std::string, std::string>>;

const CFileList& GeneratedFiles() {
  static const CFileList files = (Generate(), benchcatalog::CatalogFiles(Folder()));
  return files;
}

// Every file with the given parser; one parser object is one load.
bool BareParse(const CFileList& files, bool cacheGrammars) {
  benchsupport::CBareParser parser(cacheGrammars);
  for (const auto& [file, grammar] : files)
    if (!parser.Parse(file, grammar)) return false;
  return true;
}

struct CPairedFigures {
  double ratio = 0;
  double heapPerRow = 0;
  double loadMs = 0;
  double bareMs = 0;
  size_t rows = 0;
};

// One entry per repetition; the summary gives the medians.
std::vector<CPairedFigures> g_generated;
std::vector<CPairedFigures> g_shipped;

CPairedFigures MedianOf(const std::vector<CPairedFigures>& runs) {
  CPairedFigures m = runs.back();
  auto median = [&runs](double CPairedFigures::*figure) {
    std::vector<double> values;
    for (const CPairedFigures& run : runs) values.push_back(run.*figure);
    return benchsupport::Median(std::move(values));
  };
  m.ratio = median(&CPairedFigures::ratio);
  m.loadMs = median(&CPairedFigures::loadMs);
  m.bareMs = median(&CPairedFigures::bareMs);
  m.heapPerRow = median(&CPairedFigures::heapPerRow);
  return m;
}

// Each iteration times a bare parse and a full load back to back, so that a
// busy machine slows both alike; the median of the per-pair ratios is the
// figure. The heap held per row is read after the load.
void RunPaired(benchmark::State& state, const std::string& base, const CFileList& files, bool cacheGrammars,
               std::vector<CPairedFigures>& repetitions) {
  CPairedFigures figures;
  using Clock = std::chrono::steady_clock;
  const std::string logFile = (benchsupport::RunFolder() / "bench.log").string();
  std::vector<double> ratios;
  std::vector<double> loads;
  std::vector<double> bares;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool bareOk = BareParse(files, cacheGrammars);
    const auto t1 = Clock::now();
    CLogFile log(logFile, false);
    log.SetLevel(CLogFile::kInfo);  // as the program runs
    const size_t before = benchsupport::HeapInUse();
    const auto t2 = Clock::now();
    auto db = std::make_unique<CDatabase>(&log);
    const bool loaded = db->SetPathAndLoad(base, "W_W");
    const auto t3 = Clock::now();
    if (!bareOk || !loaded) {
      state.SkipWithError("a parse or the load failed");
      return;
    }
    figures.rows = 0;
    for (const CTXmlDb* t : db->GetTablesInLoadOrder()) figures.rows += t->GetRows() ? t->GetRows()->size() : 0;
    figures.heapPerRow =
        static_cast<double>(benchsupport::HeapInUse() - before) / static_cast<double>(figures.rows);
    const double bare = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double load = std::chrono::duration<double, std::milli>(t3 - t2).count();
    ratios.push_back(load / bare);
    loads.push_back(load);
    bares.push_back(bare);
  }
  if (ratios.empty()) return;
  figures.ratio = benchsupport::Median(ratios);
  figures.loadMs = benchsupport::Median(loads);
  figures.bareMs = benchsupport::Median(bares);
  repetitions.push_back(figures);
  state.counters["ratio"] = figures.ratio;
  state.counters["rows"] = static_cast<double>(figures.rows);
  state.counters["heap_bytes_per_row"] = figures.heapPerRow;
}

void BM_DatabaseLoadAgainstBareParse(benchmark::State& state) {
  RunPaired(state, Folder().string() + "/", GeneratedFiles(), true, g_generated);
}

void BM_ShippedCatalogAgainstParseWithoutKeptGrammars(benchmark::State& state) {
  static const CFileList files = benchcatalog::CatalogFiles(kShipped);
  RunPaired(state, kShipped + "/", files, false, g_shipped);
}

}  // namespace

BENCHMARK(BM_DatabaseLoadAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ShippedCatalogAgainstParseWithoutKeptGrammars)->Unit(benchmark::kMillisecond)->Iterations(41);

int main(int argc, char** argv) {
  if (!foundation::XmlPlatformInit()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_generated.empty()) {
    const CPairedFigures f = MedianOf(g_generated);
    std::printf("whole catalog (%zu rows): load / bare progressive parse, grammars kept = %.2f "
                "(median of paired runs, %zu repetitions; target <= 1.60); heap per row = %.0f bytes "
                "(target <= 1434)\n",
                f.rows, f.ratio, g_generated.size(), f.heapPerRow);
  }
  if (!g_shipped.empty()) {
    const CPairedFigures f = MedianOf(g_shipped);
    std::printf("shipped catalog (%zu rows): load %.2f ms, bare parse building each grammar anew %.2f ms, "
                "ratio = %.2f (median of paired runs, %zu repetitions; target <= 0.60); heap per row = %.0f "
                "bytes\n",
                f.rows, f.loadMs, f.bareMs, f.ratio, g_shipped.size(), f.heapPerRow);
  }
  return 0;
}
