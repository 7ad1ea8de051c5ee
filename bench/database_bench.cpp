// The whole catalog load (table list, every table with its rows and keys, the
// foreign values, the device pass and the menu) against a bare validating
// SAX2 parse of the same generated files in the same process: the ratio is
// what the catalog's own work costs on top of reading XML. Also reports the
// heap held per loaded row.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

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
  static const fs::path folder = fs::temp_directory_path() / "tovrin-bench-catalog";
  return folder;
}

using benchcatalog::TableHead;
using benchcatalog::WriteFile;

// The generated catalog: a family table, a connector table and 100 component
// tables of 500 rows, each row with 12 values, two families and three
// connectors, all named in the menu.
std::vector<std::string> Generate() {
  const fs::path base = benchcatalog::FreshCatalogFolder(Folder().filename().string());
  std::vector<std::string> files;
  std::string list = "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"TableList.xsd\">\n";
  {
    std::string t = TableHead("Families", "CTFamily") +
                    "<DDL type=\"base\"><FIELD name=\"F\" shortName=\"famk\" type=\"varchar\"/>"
                    "<KEY name=\"pk\" keyField=\"famk\" priority=\"primary\"/></DDL><DATA>\n";
    for (int f = 0; f < 20; ++f) t += "<ROW><famk>FAM" + std::to_string(f) + "</famk></ROW>\n";
    WriteFile(base / "family/Families.xml", t + "</DATA></TABLE>\n");
    files.push_back((base / "family/Families.xml").string());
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
    files.push_back((base / "common/Connectors.xml").string());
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
    files.push_back((base / ("common/" + name + ".xml")).string());
    list += "<Table name=\"" + name + ".xml\" globalIndexField=\"gid\"/>\n";
  }
  WriteFile(base / "TableList.xml", list + "</DATABASE>\n");
  WriteFile(base / "W_W/Menu.xml", menu + "</DATABASE>\n");
  files.push_back((base / "TableList.xml").string());
  files.push_back((base / "W_W/Menu.xml").string());
  return files;
}

const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = Generate();
  return files;
}

// Baseline: every file parsed with the loader's validating features and a
// handler that does nothing.
bool BareParse(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    xercesc::DefaultHandler handler;
    xercesc::SAX2XMLReaderImpl reader;
    reader.setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(xercesc::XMLUni::fgXercesSchema, true);
    reader.setFeature(xercesc::XMLUni::fgSAX2CoreValidation, true);
    reader.setFeature(xercesc::XMLUni::fgXercesDynamic, false);
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    foundation::XmlText path(file);
    reader.parse(xercesc::LocalFileInputSource(path.get()));
    if (reader.getErrorCount() != 0) return false;
  }
  return true;
}

// Each iteration times a bare parse and a full load back to back, so that a
// busy machine slows both alike; the median of the per-pair ratios is the
// figure. The heap held per row is read after the load.
void BM_DatabaseLoadAgainstBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  foundation::XmlPlatformInit();
  const auto& files = Files();
  const std::string logFile = (Folder() / "bench.log").string();
  std::vector<double> ratios;
  size_t rows = 0;
  double bytesPerRow = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool bareOk = BareParse(files);
    const auto t1 = Clock::now();
    CLogFile log(logFile, false);
    log.SetLevel(CLogFile::kInfo);  // as the program runs
    const size_t before = mallinfo2().uordblks;
    auto db = std::make_unique<CDatabase>(&log);
    const bool loaded = db->SetPathAndLoad(Folder().string() + "/", "W_W");
    const auto t2 = Clock::now();
    if (!bareOk || !loaded) {
      state.SkipWithError("a parse or the load failed");
      break;
    }
    rows = 0;
    for (const CTXmlDb* t : db->GetTablesInLoadOrder()) rows += t->GetRows() ? t->GetRows()->size() : 0;
    bytesPerRow = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(rows);
    ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                     std::chrono::duration<double>(t1 - t0).count());
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["heap_bytes_per_row"] = bytesPerRow;
}

}  // namespace

BENCHMARK(BM_DatabaseLoadAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_MAIN();
