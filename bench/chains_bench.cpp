// The partial-match pass of the catalog load (cable routes grown from every
// cable and kept for every ordered pair of connector types) on a generated
// catalog of 50 connector types, 500 cables, 20 adapters and 50 associated
// cables, against the whole load of the same catalog in the same process: the
// counter "pass_share" is the pass's part of the load time, printed with the
// heap the loaded catalog holds per row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "bench/catalog_files.h"
#include "catalog/database.h"
#include "catalog/partial_match.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"

namespace {

constexpr int kTypePairs = 25;  // 50 connector types: a plug and a socket each
constexpr int kCables = 500;
constexpr int kAdapters = 20;
constexpr int kAssociated = 50;

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = benchsupport::RunFolder() / "chains";
  return folder;
}

using benchcatalog::TableHead;
using benchcatalog::WriteFile;

const char* const kPlugDdl =
    "<DDL type=\"base\"><FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/>"
    "<FIELD name=\"A\" shortName=\"active\" type=\"varchar\" optional=\"true\"/>"
    "<FIELD name=\"M\" shortName=\"mainadpt\" type=\"varchar\" optional=\"true\"/>"
    "<FIELD name=\"F\" shortName=\"cfrom\" type=\"list\" optional=\"true\"><FIELD name=\"K\" shortName=\"cntk\" type=\"varchar\"/></FIELD>"
    "<FIELD name=\"T\" shortName=\"cto\" type=\"list\" optional=\"true\"><FIELD name=\"K\" shortName=\"cntk\" type=\"varchar\"/></FIELD>"
    "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/>"
    "<FOREIGNKEY keyField=\"cfrom.cntk\" foreignFile=\"Connectors\" foreignKey=\"pk\" name=\"connectorfrom\"/>"
    "<FOREIGNKEY keyField=\"cto.cntk\" foreignFile=\"Connectors\" foreignKey=\"pk\" name=\"connectorto\"/>"
    "</DDL><DATA>\n";

// Appended piece by piece: GCC 12 misreads a literal plus a number text in
// Release builds (-Wrestrict).
std::string Name(const char* prefix, int n, const char* suffix = "") {
  std::string name(prefix);
  name += std::to_string(n);
  name += suffix;
  return name;
}

std::string Plug(int p) { return Name("T", p % kTypePairs, "P"); }
std::string Socket(int p) { return Name("T", p % kTypePairs, "S"); }

// Cables have plugs at both ends, between two of the 25 kinds; adapters take
// a plug of one kind in their socket and end in a plug of another, so that
// routes of two and three items grow at both ends.
void Generate() {
  const fs::path base = benchcatalog::FreshCatalogFolder(Folder().filename().string());

  std::string types = TableHead("ConnectorTypes", "CTConnectorType") +
                      "<DDL type=\"base\"><FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/>"
                      "<FIELD name=\"T\" shortName=\"cnttyp\" type=\"varchar\"/>"
                      "<FIELD name=\"M\" shortName=\"matchcnt\" type=\"varchar\"/>"
                      "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL><DATA>\n";
  for (int p = 0; p < kTypePairs; ++p) {
    types += "<ROW><gid>" + Plug(p) + "</gid><cnttyp>" + Plug(p) + "</cnttyp><matchcnt>" + Socket(p) + "</matchcnt></ROW>\n";
    types += "<ROW><gid>" + Socket(p) + "</gid><cnttyp>" + Socket(p) + "</cnttyp><matchcnt>" + Plug(p) + "</matchcnt></ROW>\n";
  }
  WriteFile(base / "common/ConnectorTypes.xml", types + "</DATA></TABLE>\n");

  std::string connectors = TableHead("Connectors", "CTConnector") +
                           "<DDL type=\"base\"><FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/>"
                           "<FIELD name=\"Ts\" shortName=\"tps\" type=\"list\"><FIELD name=\"T\" shortName=\"tpk\" type=\"varchar\"/></FIELD>"
                           "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/>"
                           "<FOREIGNKEY keyField=\"tps.tpk\" foreignFile=\"ConnectorTypes\" foreignKey=\"pk\" name=\"connectortypes\"/>"
                           "</DDL><DATA>\n";
  const auto plugRow = [&connectors](const std::string& gid, const std::string& from, const std::string& to) {
    connectors += "<ROW><gid>" + gid + "_A</gid><tps><tpk>" + from + "</tpk></tps></ROW>\n";
    connectors += "<ROW><gid>" + gid + "_B</gid><tps><tpk>" + to + "</tpk></tps></ROW>\n";
    return "<ROW><gid>" + gid + "</gid><active>true</active><cfrom><cntk>" + gid + "_A</cntk></cfrom><cto><cntk>" +
           gid + "_B</cntk></cto></ROW>\n";
  };
  std::string cables = TableHead("Cables", "CTPlugElement") + kPlugDdl;
  for (int i = 0; i < kCables; ++i)
    cables += plugRow(Name("C", i), Plug(i), Plug(i * 7 + 3));
  std::string adapters = TableHead("Adapters", "CTPlugElement") + kPlugDdl;
  for (int i = 0; i < kAdapters; ++i)
    adapters += plugRow(Name("A", i), Socket(i * 3), Plug(i * 3 + 1));
  std::string associated = TableHead("CablesAssociated", "CTPlugElement") + kPlugDdl;
  for (int i = 0; i < kAssociated; ++i)
    associated += plugRow(Name("I", i), Plug(i * 2), Plug(i * 5 + 1));
  WriteFile(base / "common/Connectors.xml", connectors + "</DATA></TABLE>\n");
  WriteFile(base / "common/Cables.xml", cables + "</DATA></TABLE>\n");
  WriteFile(base / "common/Adapters.xml", adapters + "</DATA></TABLE>\n");
  WriteFile(base / "common/CablesAssociated.xml", associated + "</DATA></TABLE>\n");
  WriteFile(base / "common/Parts.xml",
            TableHead("Parts", "CTComponent") +
                "<DDL type=\"base\"><FIELD name=\"G\" shortName=\"gid\" type=\"varchar\"/>"
                "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL><DATA><ROW><gid>P</gid></ROW>"
                "</DATA></TABLE>\n");

  std::string list = "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"TableList.xsd\">\n";
  for (const char* t : {"ConnectorTypes", "Connectors", "Cables", "Adapters", "CablesAssociated", "Parts"})
    list += std::string("<Table name=\"") + t + ".xml\" globalIndexField=\"gid\"/>\n";
  WriteFile(base / "TableList.xml", list + "</DATABASE>\n");
  WriteFile(base / "W_W/Menu.xml",
            "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:noNamespaceSchemaLocation=\"../Menu.xsd\" displayText=\"All\" iconIdx=\"0\" voltage=\"230\">\n"
            "<MENU displayText=\"Parts\" iconIdx=\"1\"><ENTRY_ID file=\"Parts\"><KEY v=\"P\"/></ENTRY_ID></MENU>\n"
            "</DATABASE>\n");
}

void EnsureGenerated() {
  static const bool generated = (Generate(), true);
  (void)generated;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

size_t ChainCount(const CPartialMatchMap* map) {
  size_t n = 0;
  if (map != nullptr)
    for (const auto& [key, entry] : map->GetEntries()) n += entry->GetFirst().size() + entry->GetSecond().size();
  return n;
}

// The whole load, the pass included; afterwards the pass is timed once more
// on its own over the loaded rows.
void BM_CatalogLoad(benchmark::State& state) {
  EnsureGenerated();
  const std::string logFile = (Folder() / "bench.log").string();
  double load = 0;
  double pass = 0;
  size_t keys = 0;
  size_t chains = 0;
  double heapPerRow = 0;
  for (auto _ : state) {
    CLogFile log(logFile, false);
    log.SetLevel(CLogFile::kInfo);  // as the program runs
    const size_t heapBefore = benchsupport::HeapInUse();
    CDatabase db(&log);
    const auto start = std::chrono::steady_clock::now();
    if (!db.SetPathAndLoad(Folder().string() + "/", "W_W")) state.SkipWithError("the load failed");
    load += Seconds(std::chrono::steady_clock::now() - start);
    state.PauseTiming();
    size_t rows = 0;
    for (const CTXmlDb* t : db.GetTablesInLoadOrder()) rows += t->GetRows() ? t->GetRows()->size() : 0;
    heapPerRow = static_cast<double>(benchsupport::HeapInUse() - heapBefore) / static_cast<double>(rows);
    const auto passStart = std::chrono::steady_clock::now();
    db.BuildPartialMatches();
    pass += Seconds(std::chrono::steady_clock::now() - passStart);
    keys = db.GetPartialMatches() != nullptr ? db.GetPartialMatches()->GetEntries().size() : 0;
    chains = ChainCount(db.GetPartialMatches());
    state.ResumeTiming();
  }
  state.counters["pass_ms"] = benchmark::Counter(pass * 1000.0 / static_cast<double>(state.iterations()));
  state.counters["pass_share"] = load > 0 ? pass / load : 0;
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["stored_routes"] = static_cast<double>(chains);
  state.counters["heap_bytes_per_row"] = heapPerRow;
}

}  // namespace

BENCHMARK(BM_CatalogLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
