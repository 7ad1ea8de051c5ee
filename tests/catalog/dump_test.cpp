// The table dumps: cell alignment and cutting, the ".dump" and ".csv" layouts
// of a table (definition rows, sorted columns, number formats in the C locale,
// conversion errors marked "ERR" and logged, list entries), the GID dump's
// order (numbers as numbers, long identifiers that share a prefix all kept),
// its "Template" column (the row's class: CTXmlBase for the unknown template
// "CTItem", CTGroup for "ctgroup", never the template text), the MTF dump's
// filter, the "DUMP"/"MTF" switches of the load, workers that
// are joined before the rows they read are freed, an unwritable dump folder
// that leaves a successful load, and the dumps of the shipped sample catalog.
// Golden files in fixtures/dump/ hold the layouts, with the time masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "catalog/database.h"
#include "catalog/dump.h"
#include "catalog/dump_workers.h"
#include "catalog/text.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "catalog_fixture.h"
#include "foundation/format.h"
#include "foundation/ini.h"
#include "foundation/services.h"

namespace {

using catalogtest::CMiniCatalog;

// The settings of a test, and nothing else of the application.
class CSettingsServices : public IAppServices {
 public:
  explicit CSettingsServices(CIni* ini) : ini_(ini) {}
  CIni& GetIni() override { return *ini_; }
  CLogFile& GetLog() override { throw std::logic_error("no log"); }
  std::string GetAppDirectory() const override { return {}; }
  platform::IPrompt& GetPrompt() override { throw std::logic_error("no prompt"); }
  bool IsHighContrast() const override { return false; }
  void WriteInfoText(const std::string&) override {}
  void WriteInfoNewLine() override {}

 private:
  CIni* ini_;
};

// The local time of a dump's banner, replaced so that golden files compare.
std::string MaskTime(const std::string& text) {
  static const std::regex kTime(R"(\d{4}\.\d{2}\.\d{2}  \d{2}:\d{2}:\d{2})");
  return std::regex_replace(text, kTime, "YYYY.MM.DD  hh:mm:ss");
}

void ExpectGolden(const std::string& actualPath, const std::string& golden) {
  SCOPED_TRACE(golden);
  ASSERT_TRUE(std::filesystem::exists(actualPath)) << actualPath;
  const std::string actual = MaskTime(testsupport::ReadFile(actualPath));
  const std::string goldenPath = std::string(TOVRIN_FIXTURES) + "/dump/" + golden;
  const std::string expected =
      std::filesystem::exists(goldenPath) ? testsupport::ReadFile(goldenPath) : std::string();
  if (actual != expected) {
    // Kept for a look (or to become the new golden file after a review).
    const std::string kept = ::testing::TempDir() + golden + ".actual";
    std::ofstream(kept, std::ios::binary) << actual;
    ADD_FAILURE() << "differs from " << goldenPath << "; actual output kept in " << kept;
  }
}

// Rows: identifiers 100, 7 and 12 out of order, two long identifiers sharing
// their first eight characters, a quantity "12x", a description longer than
// its column and one with quotes, a structured list with attributes and
// nested values, and order numbers for the MTF dump (one "NOORDER", one
// "notused", one missing).
constexpr std::string_view kItems = R"(
  <DDL type="base">
    <FIELD name="Identifier" shortName="gid" type="varchar" size="8"/>
    <FIELD name="Part number" shortName="pn" type="varchar" size="10" optional="true"/>
    <FIELD name="Description" shortName="desc" type="varchar" size="16" optional="true"/>
    <FIELD name="Options" shortName="opts" type="list" optional="true">
      <ATTRIBUTE name="Kind" shortName="kind" type="varchar" size="6"/>
      <FIELD name="Option" shortName="opt" type="varchar" size="5">
        <ATTRIBUTE name="Level" shortName="lvl" type="int"/>
      </FIELD>
    </FIELD>
    <FIELD name="Quantity" shortName="qty" type="int" size="4" optional="true"/>
    <FIELD name="Weight" shortName="wt" type="float" optional="true"/>
    <FIELD name="Serial" shortName="ser" type="long" optional="true"/>
    <FIELD name="Supply" shortName="pwrsup" type="varchar" optional="true"/>
    <FIELD name="Order number" shortName="wwpn" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid>100</gid><pn>PN-100</pn><desc>Hundred</desc>
      <opts kind="multi"><opt lvl="1">x</opt><opt lvl="2">y</opt></opts>
      <qty>3</qty><wt>1.5</wt><ser>123456</ser><pwrsup>  230V </pwrsup><wwpn>W100</wwpn></ROW>
    <ROW><gid>7</gid><pn>P7</pn><desc>A description longer than its column</desc>
      <qty>12x</qty><wt>2</wt><wwpn>NOORDER</wwpn></ROW>
    <ROW><gid>12</gid><pn>Part-Twelve-Long</pn><desc>Say "hi"</desc><qty>-5</qty><wt>0.125</wt>
      <wwpn>notused</wwpn></ROW>
    <ROW><gid>CBL_PWR_C13_4M</gid><pn>C4</pn><desc>Cord 4 m</desc><wwpn>W-C4</wwpn></ROW>
    <ROW><gid>CBL_PWR_C13_2M</gid><pn>C2</pn><desc>Cord 2 m</desc>
      <opts kind="one"><opt lvl="3">z</opt></opts><wwpn>W-C2</wwpn></ROW>
    <ROW><gid>13</gid><pn>P13</pn></ROW>
  </DATA>)";

constexpr std::string_view kGroup = R"(
  <DDL type="base">
    <FIELD name="Identifier" shortName="gid" type="varchar"/>
    <FIELD name="Order number" shortName="wwpn" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA><ROW><gid>50</gid><wwpn>W50</wwpn></ROW></DATA>)";

class DumpTest : public CMiniCatalog {
 protected:
  void SetUp() override {
    CMiniCatalog::SetUp();
    const std::string shipped = std::string(TOVRIN_DATA_DIR) + "/Settings/";
    for (const char* file : {"dorvex_ini.xml", "dorvex_ini.xsd"})
      dir_.Write(std::string("Settings/") + file, testsupport::ReadFile(shipped + file));
    ini_ = std::make_unique<CIni>(dir_.dir() + "Settings\\dorvex_ini.xml", log_.get());
    services_ = CSettingsServices(ini_.get());
    Table("common/Items.xml", "Items", "CTItem", kItems);
    Table("common/Group.xml", "Group", "ctgroup", kGroup);
    TableList(R"(<Table name="Items.xml" globalIndexField="gid"/>
                 <Table name="Group.xml" globalIndexField="gid"/>)");
    Menu("");
  }

  /// Loads the catalog with the settings "DUMP" and "MTF" set to these texts.
  std::unique_ptr<CDatabase> LoadWith(const std::string& dump, const std::string& mtf, bool* ok) {
    EXPECT_TRUE(ini_->SetValue("DUMP", dump));
    EXPECT_TRUE(ini_->SetValue("MTF", mtf));
    auto db = std::make_unique<CDatabase>(log_.get());
    db->SetServices(&services_, nullptr);
    *ok = db->SetPathAndLoad(Base(), "W_W");
    return db;
  }

  /// A file of the dump folder.
  std::string DumpFile(const std::string& name) const { return dir_.dir() + "Database/Dumps/W_W/" + name; }

  std::unique_ptr<CIni> ini_;
  CSettingsServices services_{nullptr};
};

TEST(DumpPad, AlignsAndCutsCells) {
  const struct {
    const char* text;
    int width;
    int mode;
    const char* expected;
  } cases[] = {
      {"ab", 5, CTDump::kPadLeft, "ab   "},
      {"abcdef", 4, CTDump::kPadLeft, "abcd"},
      {"ab", 5, CTDump::kPadRight, "   ab"},
      {"abcdef", 4, CTDump::kPadRight, "abcd"},
      {"7", 8, CTDump::kPadZeros, "00000007"},
      {"123456789", 8, CTDump::kPadZeros, "12345678"},
      {"ab", 6, CTDump::kPadCentre, "  ab  "},
      {"ab", 5, CTDump::kPadCentre, " ab  "},  // the odd blank goes behind
      {"  ab ", 6, CTDump::kPadCentre, "  ab  "},
      {"Short Name", 12, CTDump::kPadCentre, " Short Name "},
      {"Template", 8, CTDump::kPadCentre, "Template"},
      {" Part-Twelve-Long ", 12, CTDump::kPadCentre, "Part-Twelve-Long"},  // whole, never cut
      {"", 3, CTDump::kPadLeft, "   "},
      {"abc", 0, CTDump::kPadRight, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(CTDump::Pad(c.text, c.width, c.mode), c.expected);
  }
}

TEST(DumpNames, FilesOfTablesAndOfTheWholeCatalog) {
  const CTDump whole(nullptr, nullptr, "D\\Dumps\\W_W\\GID");
  EXPECT_EQ(whole.GetDumpFileName(), "D\\Dumps\\W_W\\GIDdump.dump");
  EXPECT_EQ(whole.GetMtfFileName(), "D\\Dumps\\W_W\\GIDmtf.dump");
  CTDump none(nullptr, nullptr, "x");
  EXPECT_FALSE(none.DumpTable());
  EXPECT_FALSE(none.ExportTable());
  none.DumpGlobalIndex(nullptr);
  none.DumpMtf(nullptr);
  EXPECT_EQ(CDumpWorkers::Run(nullptr, &CTDump::DumpTable, nullptr), 1);
}

TEST_F(DumpTest, WritesEveryDumpWhenBothSwitchesAreOn) {
  bool ok = false;
  auto db = LoadWith("true", "TRUE", &ok);
  ASSERT_TRUE(ok) << LogText();
  db.reset();  // joins the workers
  ExpectGolden(DumpFile("Items.dump"), "Items.dump");
  ExpectGolden(DumpFile("Items.csv"), "Items.csv");
  ExpectGolden(DumpFile("Group.dump"), "Group.dump");
  ExpectGolden(DumpFile("Group.csv"), "Group.csv");
  ExpectGolden(DumpFile("GIDdump.dump"), "GIDdump.dump");
  ExpectGolden(DumpFile("GIDmtf.dump"), "GIDmtf.dump");

  const std::string folder = Base() + "Dumps\\W_W\\";
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Directory created: " + folder));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Dumping Database."));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Creating MTF Database."));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Starting Dump to  Table:Items in " + folder + "Items.dump"));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Starting Export to  Table:Items in " + folder + "Items.csv"));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Starting Dump to  Table:GID in " + folder + "GIDdump.dump"));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Starting Dump to  Table:MTF in " + folder + "GIDmtf.dump"));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "End Dump to  Table:GID."));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "End Dump to  Table:MTF."));
  // Each table's ".dump" and ".csv" end alike.
  EXPECT_EQ(CountLines("End Dump to  Table:Items."), 2);
  EXPECT_EQ(CountLines("End Dump to  Table:Group."), 2);
}

TEST_F(DumpTest, AnIntCellWithTrailingLettersShowsItsNumberAndIsMarked) {
  bool ok = false;
  auto db = LoadWith("true", "false", &ok);
  ASSERT_TRUE(ok) << LogText();
  db.reset();
  // The second row ("7") holds "12x": once in the ".dump" and once in the ".csv".
  EXPECT_EQ(CountLines("Error: CTDump Conversion error found in Table:Items row=2 field=qty"), 2)
      << LogText();
  EXPECT_EQ(CountLines("CTDump Conversion error"), 2) << LogText();
  bool seen = false;
  for (const std::string& line : testsupport::SplitLines(testsupport::ReadFile(DumpFile("Items.dump")))) {
    if (line.find("|7       |") == std::string::npos) continue;
    seen = true;
    EXPECT_EQ(line.rfind("|ERR|", 0), 0u) << line;
    EXPECT_NE(line.find("|  12|"), std::string::npos) << line;
  }
  EXPECT_TRUE(seen);
  const std::string csv = testsupport::ReadFile(DumpFile("Items.csv"));
  EXPECT_NE(csv.find("\nERR,\"A description "), std::string::npos) << csv;
  EXPECT_EQ(std::filesystem::exists(DumpFile("GIDmtf.dump")), false);
}

TEST_F(DumpTest, GlobalIndexOrder) {
  bool ok = false;
  auto db = LoadWith("false", "false", &ok);
  ASSERT_TRUE(ok) << LogText();
  std::vector<std::string> gids;
  for (const CTXmlBase* row : CTDump::OrderedGlobalRows(*db)) gids.push_back(row->GetValue("gid"));
  EXPECT_EQ(gids,
            (std::vector<std::string>{"7", "12", "13", "50", "100", "CBL_PWR_C13_2M", "CBL_PWR_C13_4M"}));
  // Nothing was asked for, so nothing was written.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Database/Dumps"));
}

TEST_F(DumpTest, MtfLeavesOutWhatIsNotOrderedAndTheGroupTable) {
  bool ok = false;
  auto db = LoadWith("no", "true", &ok);
  ASSERT_TRUE(ok) << LogText();
  db.reset();
  EXPECT_EQ(testsupport::ReadFile(DumpFile("GIDmtf.dump")),
            "W100,\"Hundred\",230V,,,,,,Items,100\n"
            "W-C2,\"Cord 2 m\",,,,,,,Items,CBL_PWR_C13_2M\n"
            "W-C4,\"Cord 4 m\",,,,,,,Items,CBL_PWR_C13_4M\n");
  EXPECT_FALSE(std::filesystem::exists(DumpFile("GIDdump.dump")));
  EXPECT_FALSE(std::filesystem::exists(DumpFile("Items.dump")));
}

TEST_F(DumpTest, OnlyTheTextTrueSwitchesADumpOn) {
  const struct {
    const char* value;
    bool dumps;
  } cases[] = {{"True", true}, {"TRUE", true}, {"false", false},
               {"yes", false}, {"", false},    {"true ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("DUMP=\"") + c.value + "\"");
    std::filesystem::remove_all(dir_.path() / "Database/Dumps");
    bool ok = false;
    auto db = LoadWith(c.value, c.value, &ok);
    ASSERT_TRUE(ok) << LogText();
    db.reset();
    EXPECT_EQ(std::filesystem::exists(DumpFile("Items.dump")), c.dumps);
    EXPECT_EQ(std::filesystem::exists(DumpFile("GIDmtf.dump")), c.dumps);
  }
}

TEST_F(DumpTest, AnUnwritableDumpFolderLeavesASuccessfulLoad) {
  // A file where the folder should be: neither folder nor any dump can be made.
  dir_.Write("Database/Dumps", "not a folder");
  bool ok = false;
  auto db = LoadWith("true", "true", &ok);
  EXPECT_TRUE(ok) << LogText();
  db.reset();
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CDatabase::DumpDatabase Error creating dump directory."));
  const std::string folder = Base() + "Dumps\\W_W\\";
  for (const char* file :
       {"GIDdump.dump", "GIDmtf.dump", "Items.dump", "Items.csv", "Group.dump", "Group.csv"})
    EXPECT_TRUE(Logged(CLogFile::kInfo, "CTDump could not create file:" + folder + file + ".")) << file;
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Loading database end sucessfully."));
}

TEST_F(DumpTest, WorkersFinishBeforeTheCatalogGoesAway) {
  // Deleted at once after the load: every dump is still complete, and the
  // sanitizer would report a worker reading a freed row.
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove_all(dir_.path() / "Database/Dumps");
    bool ok = false;
    auto db = LoadWith("true", "false", &ok);
    ASSERT_TRUE(ok) << LogText();
    db.reset();
    for (const char* file : {"Items.dump", "Items.csv", "Group.dump", "Group.csv"})
      ExpectGolden(DumpFile(file), file);
  }
}

// One row of a table as its dump shows it: the text of each column.
using CCells = std::map<std::string, std::string>;

// The rows of a ".dump" file's row part, each cell trimmed, keyed by the
// names of the heading line ("|Err|name|name|").
std::vector<CCells> DumpedRows(const std::string& dump) {
  // The heading line has no closing bar.
  const auto split = [](const std::string& line) {
    std::vector<std::string> cells;
    for (size_t at = 1; at <= line.size();) {
      const size_t bar = std::min(line.find('|', at), line.size());
      cells.emplace_back(catalog::Trim(std::string_view(line).substr(at, bar - at)));
      at = bar + 1;
    }
    return cells;
  };
  std::vector<std::string> names;
  std::vector<CCells> rows;
  for (const std::string& line : testsupport::SplitLines(dump)) {
    if (line.rfind("|Err|", 0) == 0) {
      names = split(line);
    } else if (!names.empty() && (line.rfind("|   |", 0) == 0 || line.rfind("|ERR|", 0) == 0)) {
      const std::vector<std::string> cells = split(line);
      CCells& row = rows.emplace_back();
      for (size_t i = 1; i < cells.size() && i < names.size(); ++i) row[names[i]] = cells[i];
    }
  }
  return rows;
}

// What the dump must show of a row: every text and number column whole.
CCells ExpectedCells(const CTXmlDb& table, const CTXmlBase& row) {
  CCells cells;
  for (const auto& entry : table.GetDdl()->GetFields()) {
    const std::string& name = entry.value->GetShortName();
    const std::string& type = entry.value->GetType();
    if (type == "varchar") cells[name] = std::string(catalog::Trim(row.GetValue(name)));
    if (type == "int") cells[name] = foundation::Format("%d", row.GetIntValue(name));
    if (type == "float") cells[name] = foundation::Format("%4.2f", row.GetFloatValue(name));
  }
  return cells;
}

// The shipped sample, loaded from a copy with both switches on. Its tables
// size their fields to their values, so no dumped value is cut.
TEST(ShippedCatalogDumps, OneDumpAndOneCsvPerTableAndBothCatalogFiles) {
  testsupport::TempDir tmp;
  testsupport::CopyTree(TOVRIN_DATA_DIR, tmp.dir());
  CLogFile log(tmp.dir() + "t.log", false);
  log.SetLevel(CLogFile::kInfo);
  CIni ini(tmp.dir() + "Settings\\dorvex_ini.xml", &log);
  ASSERT_TRUE(ini.SetValue("DUMP", "true"));
  ASSERT_TRUE(ini.SetValue("MTF", "true"));
  CSettingsServices services(&ini);

  std::vector<std::string> tables;
  std::set<std::string> gids;
  std::map<std::string, std::string> orderNumbers;  // gid -> "wwpn" of each orderable row
  std::map<std::string, size_t> rowCounts;
  std::map<std::string, std::vector<CCells>> expectedRows;
  {
    CDatabase db(&log);
    db.SetServices(&services, nullptr);
    ASSERT_TRUE(db.SetPathAndLoad(tmp.dir() + "GeneralPurpose\\Database\\", "W_W"))
        << testsupport::ReadFile(tmp.dir() + "t.log");
    for (const CTXmlDb* table : db.GetTablesInLoadOrder()) {
      tables.push_back(table->GetName());
      rowCounts[table->GetName()] = table->GetRows() != nullptr ? table->GetRows()->size() : 0;
      if (table->GetRows() != nullptr && table->GetDdl() != nullptr)
        for (const CTXmlBase* row : *table->GetRows())
          expectedRows[table->GetName()].push_back(ExpectedCells(*table, *row));
    }
    CRowList all;
    db.GetGlobalIndex().GetAllRows(all);
    for (const CTXmlBase* row : all) {
      gids.insert(row->GetValue("gid"));
      const std::string wwpn = row->GetValue("wwpn");
      if (!wwpn.empty() && wwpn != "NOORDER" && row->GetDdl() != nullptr) orderNumbers[row->GetValue("gid")] = wwpn;
    }
  }  // the workers are joined here

  // Every "Table" of the table list is a table with its two files.
  const std::string list = testsupport::ReadFile(tmp.dir() + "GeneralPurpose/Database/TableList.xml");
  size_t listed = 0;
  for (size_t at = list.find("<Table "); at != std::string::npos; at = list.find("<Table ", at + 1)) ++listed;
  EXPECT_EQ(tables.size(), listed);
  const std::string folder = tmp.dir() + "GeneralPurpose/Database/Dumps/W_W/";
  for (const std::string& table : tables) {
    SCOPED_TRACE(table);
    const std::string dump = testsupport::ReadFile(folder + table + ".dump");
    EXPECT_NE(dump.find("\n Dump for " + table + " at "), std::string::npos);
    // The heading line and one line per row.
    const std::string csv = testsupport::ReadFile(folder + table + ".csv");
    EXPECT_EQ(testsupport::SplitLines(csv).size(), rowCounts[table] + 1);
    const std::vector<CCells> dumped = DumpedRows(dump);
    const std::vector<CCells>& expected = expectedRows[table];
    ASSERT_EQ(dumped.size(), expected.size());
    std::string cut;  // the first cells that differ, enough to see the fault
    size_t cutCount = 0;
    for (size_t i = 0; i < dumped.size(); ++i)
      for (const auto& [name, text] : expected[i]) {
        const auto cell = dumped[i].find(name);
        const std::string shown = cell != dumped[i].end() ? cell->second : "(no column)";
        if (shown != text && ++cutCount <= 3)
          cut += foundation::Format("\n row %d %s: \"%s\" for \"%s\"", static_cast<int>(i + 1),
                                    name, shown, text);
      }
    EXPECT_EQ(cutCount, 0u) << cut;
  }
  // Every global identifier is in the GID dump, cut to its column.
  const std::string gidDump = testsupport::ReadFile(folder + "GIDdump.dump");
  size_t gidLines = 0;
  for (const std::string& line : testsupport::SplitLines(gidDump))
    if (line.size() > 10 && line[0] == '|' && line[9] == '|' && line.find("GID") == std::string::npos)
      ++gidLines;
  EXPECT_EQ(gidLines, gids.size());
  for (const std::string& gid : gids)
    EXPECT_NE(gidDump.find("\n|" + CTDump::Pad(gid, 8, CTDump::kPadRight) + "|"), std::string::npos) << gid;
  // One MTF line per orderable row, its order number first and its GID last;
  // the parts sold inside others ("NOORDER") are left out.
  const std::string mtfText = testsupport::ReadFile(folder + "GIDmtf.dump");
  std::vector<std::string> mtf = testsupport::SplitLines(mtfText);
  ASSERT_EQ(mtf.back(), "");  // every line ends with its line feed
  mtf.pop_back();
  EXPECT_GT(orderNumbers.size(), 30u);
  EXPECT_EQ(mtf.size(), orderNumbers.size()) << mtfText;
  for (const auto& [gid, wwpn] : orderNumbers) {
    const auto line = std::find_if(mtf.begin(), mtf.end(), [&, gid = gid](const std::string& l) {
      return l.size() > gid.size() && l.compare(l.size() - gid.size() - 1, std::string::npos, "," + gid) == 0;
    });
    ASSERT_NE(line, mtf.end()) << gid;
    EXPECT_EQ(line->substr(0, wwpn.size() + 1), wwpn + ",") << *line;
  }
  EXPECT_NE(std::find(mtf.begin(), mtf.end(),
                      "TRS200,\"Rack server 2U, 2 processors, 4 PCIe slots\",2,2,server,na,true,-1,Servers,S2U"),
            mtf.end());
  const std::string text = testsupport::ReadFile(tmp.dir() + "t.log");
  for (const char* bad : {"Warning: ", "Error: ", "Fatal Error: "})
    EXPECT_EQ(text.find(bad), std::string::npos) << text;
}

}  // namespace
