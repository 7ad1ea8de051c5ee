// Broken and hostile catalog files, and the faults they once reached (found by
// review and fuzzing; run under ASan, which sees the use after free and the
// leak): a file that names another kind's grammar is refused (a menu read
// against the table grammar nested a second root below the first, which freed
// the open folders); a second menu root is refused even where a grammar lets
// it in; nesting beyond the reader's limit is refused in tables and menus; a
// path that names a folder is refused before parsing (the parser leaked on
// it); field definitions nested beyond their limit fail the table, and deep
// definitions are copied and destroyed without recursing once per level; the
// rows of a table that fails leave the global index (a look-up by "gid"
// handed out freed rows).
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalog/database.h"
#include "catalog/menu.h"
#include "catalog/menu_entry.h"
#include "catalog/row_factory.h"
#include "catalog/sax_file_reader.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "catalog/xml_exception.h"
#include "catalog_fixture.h"
#include "foundation/xml_support.h"

namespace {

using catalogtest::Ddl;

constexpr std::string_view kPartsDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

constexpr std::string_view kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";

class HostileFilesTest : public catalogtest::CMiniCatalog {
 protected:
  // A table list of one component table and a menu that names its row.
  void WriteCatalog(std::string_view rows = "<ROW><gid>P1</gid></ROW>") {
    Table("common/Parts.xml", "Parts", "CTComponent", Ddl(kPartsDdl, rows));
    TableList(R"(<Table name="Parts.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  }
  /// Writes a catalog file below the catalog folder as it stands.
  void Raw(const std::string& file, const std::string& text) { dir_.Write("Database/" + file, text); }
  /// A fresh log, for a table of cases.
  void FreshLog() {
    log_.reset();  // closed first, so that its last line does not land in the new one
    log_ = std::make_unique<CLogFile>(dir_.dir() + "test.log", false);
  }
};

TEST_F(HostileFilesTest, EachKindOfFileIsReadAgainstItsOwnGrammarOnly) {
  const std::string menuInTableGrammar =
      "<?xml version=\"1.0\"?>\n<TABLE " + std::string(kXsi) +
      "xsi:noNamespaceSchemaLocation=\"../CatalogTable.xsd\"><DATA><ROW>"
      "<DATABASE voltage=\"230\" iconIdx=\"0\"><MENU displayText=\"M\" iconIdx=\"1\">"
      "<DATABASE voltage=\"1\" iconIdx=\"0\"/><ENTRY_ID file=\"Parts\"><KEY v=\"P1\"/></ENTRY_ID>"
      "</MENU></DATABASE></ROW></DATA></TABLE>\n";
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* logged;
  } cases[] = {
      {"a menu that names the table grammar and nests a second root",
       [&] { Raw("W_W/Menu.xml", menuInTableGrammar); },
       "CTMenu::LoadMenu grammar [../CatalogTable.xsd] is not the grammar of a menu (Menu.xsd)."},
      {"a table list that names the menu grammar",
       [&] {
         Raw("TableList.xml", "<?xml version=\"1.0\"?>\n<DATABASE " + std::string(kXsi) +
                                  "xsi:noNamespaceSchemaLocation=\"Menu.xsd\" voltage=\"1\"/>\n");
       },
       "CDatabase::LoadDb grammar [Menu.xsd] is not the grammar of a table list (TableList.xsd)."},
      {"a table that names the table-list grammar",
       [&] {
         Raw("common/Parts.xml", "<?xml version=\"1.0\"?>\n<DATABASE " + std::string(kXsi) +
                                     "xsi:noNamespaceSchemaLocation=\"../TableList.xsd\"/>\n");
       },
       "CTXmlDb::LoadDbFile grammar [../TableList.xsd] is not the grammar of a table file "
       "(CatalogTable.xsd)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLog();
    WriteCatalog();
    c.spoil();
    bool ok = true;
    auto db = Load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LoggedPart(CLogFile::kFatal, c.logged)) << LogText();
  }
}

TEST_F(HostileFilesTest, SecondMenuRootIsRefusedWhereTheGrammarLetsItIn) {
  WriteCatalog();
  // A catalog's own menu grammar that takes anything below the root.
  Raw("Menu.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="DATABASE">
    <xs:complexType>
      <xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
      <xs:anyAttribute processContents="skip"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)");
  // Replacing the root freed "M" while it was still open.
  Menu(R"(<MENU displayText="M" iconIdx="1"><DATABASE voltage="1" displayText="Second"/></MENU>
          <MENU displayText="N" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  bool ok = true;
  auto db = Load(&ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Logged(CLogFile::kError, "CTMenu:startElement a second root element DATABASE is not accepted."))
      << LogText();
  // The first root and what was attached to it stay until the database goes.
  ASSERT_NE(db->GetMenuRoot(), nullptr);
  EXPECT_EQ(db->GetMenuRoot()->GetDescription(), "All");
}

// `depth` elements in all: the file's root and those nested in it.
std::string NestedMenu(int depth) {
  std::string body;
  for (int i = 1; i < depth - 2; ++i) body += "<MENU displayText=\"M\" iconIdx=\"1\">";
  body += "<ENTRY_ID file=\"Parts\"><KEY v=\"P1\"/></ENTRY_ID>";
  for (int i = 1; i < depth - 2; ++i) body += "</MENU>";
  return body;
}

std::string NestedRows(int depth) {
  // TABLE and DATA, parent rows, a row and its "gid".
  std::string rows;
  for (int i = 0; i < depth - 4; ++i) rows += "<ROW type=\"parent\">";
  rows += "<ROW><gid>P1</gid></ROW>";
  for (int i = 0; i < depth - 4; ++i) rows += "</ROW>";
  return rows;
}

TEST_F(HostileFilesTest, NestingBeyondTheLimitIsRefused) {
  constexpr int kLimit = static_cast<int>(foundation::kMaxXmlNestingDepth);
  const struct {
    const char* what;
    int depth;
    bool table;
    const char* refused;  // the first element beyond the limit, or null
  } cases[] = {
      {"a menu at the limit", kLimit, false, nullptr},
      {"a menu beyond it", kLimit + 1, false, "KEY"},
      {"a table at the limit", kLimit, true, nullptr},
      {"a table beyond it", kLimit + 1, true, "gid"},
      {"a table far beyond it", 20000, true, "ROW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLog();
    WriteCatalog(c.table ? NestedRows(c.depth) : "<ROW><gid>P1</gid></ROW>");
    if (!c.table) Menu(NestedMenu(c.depth));
    bool ok = false;
    auto db = Load(&ok);
    const bool accepted = c.refused == nullptr;
    EXPECT_EQ(ok, accepted) << LogText();
    if (!accepted) {
      const std::string refusal = std::string(c.table ? "CTXmlDb::LoadDbFile" : "CTMenu::LoadMenu") +
                                  " element <" + c.refused + "> is nested deeper than " +
                                  std::to_string(kLimit) + " levels, line=";
      EXPECT_TRUE(LoggedPart(CLogFile::kFatal, refusal)) << LogText();
    }
    if (accepted) {
      EXPECT_NE(db->GetByGlobalId("P1"), nullptr);
    }
  }
}

TEST_F(HostileFilesTest, PathsThatAreNoRegularFileAreRefusedBeforeParsing) {
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::string logged;
  } cases[] = {
      {"a table entry with an empty name", [&] { TableList(R"(<Table name=""/>)"); },
       "Error: CTXmlDb::LoadDbFile " + Base() + "common\\ is not a regular file."},
      {"a table entry that names a folder",
       [&] {
         std::filesystem::create_directories(dir_.path() / "Database/common/Sub");
         TableList(R"(<Table name="Sub"/>)");
       },
       "Error: CTXmlDb::LoadDbFile " + Base() + "common\\Sub is not a regular file."},
      {"a table list that is a folder",
       [&] {
         std::filesystem::remove(dir_.path() / "Database/TableList.xml");
         std::filesystem::create_directories(dir_.path() / "Database/TableList.xml");
       },
       "Error: CDatabase::LoadDb " + Base() + "TableList.xml is not a regular file."},
      {"a menu that is a folder",
       [&] {
         std::filesystem::remove(dir_.path() / "Database/W_W/Menu.xml");
         std::filesystem::create_directories(dir_.path() / "Database/W_W/Menu.xml");
       },
       "Error: CTMenu::LoadMenu " + Base() + "W_W\\Menu.xml is not a regular file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLog();
    std::filesystem::remove_all(dir_.path() / "Database/TableList.xml");
    std::filesystem::remove_all(dir_.path() / "Database/W_W/Menu.xml");
    WriteCatalog();
    c.spoil();
    bool ok = true;
    auto db = Load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
  }
}

// A definition with a list field nested `depth` levels deep (the top-level
// field counted), and a row that uses it all the way down.
std::string NestedFieldsTable(int depth) {
  std::string ddl = "<DDL type=\"base\"><FIELD name=\"Id\" shortName=\"gid\" type=\"varchar\"/>";
  std::string value;
  for (int i = 0; i < depth; ++i) {
    const std::string name = "f" + std::to_string(i);
    const bool last = i == depth - 1;
    ddl += "<FIELD name=\"L" + name + "\" shortName=\"" + name + "\" type=\"" + (last ? "varchar" : "list") +
           "\" optional=\"true\">";
    value += "<" + name + ">";
  }
  for (int i = depth - 1; i >= 0; --i) {
    ddl += "</FIELD>";
    value += "</f" + std::to_string(i) + ">";
  }
  ddl += "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL>";
  return Ddl(ddl, "<ROW><gid>P1</gid>" + value + "</ROW>");
}

TEST_F(HostileFilesTest, FieldDefinitionsNestedBeyondTheLimitFailTheTable) {
  for (const int depth : {CTDdl::kMaxFieldNesting, CTDdl::kMaxFieldNesting + 1}) {
    SCOPED_TRACE(depth);
    FreshLog();
    Table("common/Deep.xml", "Deep", "", NestedFieldsTable(depth));
    CTXmlDb table(log_.get());
    table.SetGrammarRoot(Base());
    const bool accepted = depth <= CTDdl::kMaxFieldNesting;
    EXPECT_EQ(table.LoadDbFile(Base() + "common\\Deep.xml"), accepted) << LogText();
    EXPECT_EQ(Logged(CLogFile::kFatal, "CTDdl::startElement field [f16] is nested deeper than 16 levels."),
              !accepted)
        << LogText();
  }
}

// Runs `work` on a thread with a small stack, where recursing once per level
// of a deep structure would overflow.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(DeepFieldDefinitions, AreCopiedAndDestroyedWithoutRecursion) {
  // Definitions read from files stop at the nesting limit; one built by hand
  // need not, and a partner table's fields are copied.
  constexpr int kDepth = 20000;
  auto top = catalogtest::MakeField("f0", "list");
  CTField* deepest = top.get();
  for (int i = 1; i < kDepth; ++i) {
    auto sub = catalogtest::MakeField("f" + std::to_string(i), "list");
    CTField* next = sub.get();
    ASSERT_TRUE(deepest->AddField(std::move(sub)));
    deepest = next;
  }
  int copiedDepth = 0;
  OnSmallStack([&] {
    auto copy = std::make_unique<CTField>(*top);
    for (const CTField* f = copy.get(); f != nullptr;
         f = f->GetSubfields().empty() ? nullptr : f->GetSubfields().begin()->value.get()) {
      ++copiedDepth;
    }
    copy.reset();
    top.reset();
  });
  EXPECT_EQ(copiedDepth, kDepth);
  EXPECT_EQ(top, nullptr);
}

// A row class whose load hook fails for the row "B".
class CFailingRow : public CTXmlBase {
 public:
  void OnLoaded() override {
    if (GetValue("gid") == "B") throw CTXmlException("Row [B] refused by its hook");
  }
};

class CFailingFactory : public IRowFactory {
 public:
  std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate, CDatabase*) const override {
    return std::make_unique<CFailingRow>();
  }
};

TEST_F(HostileFilesTest, RowsOfAFailedTableLeaveTheGlobalIndex) {
  CFailingFactory failing;
  const struct {
    const char* what;
    std::string rows;
    const IRowFactory* factory;
  } cases[] = {
      {"a duplicate key in a later row", "<ROW><gid>A</gid></ROW><ROW><gid>C</gid></ROW><ROW><gid>A</gid></ROW>",
       nullptr},
      {"an exception in a row hook", "<ROW><gid>A</gid></ROW><ROW><gid>C</gid></ROW><ROW><gid>B</gid></ROW>",
       &failing},
      {"a parser error in a later row", "<ROW><gid>A</gid></ROW><ROW><gid>C</gid></ROW><ROW><gid>D</ROW>",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTKey index;
    index.SetKeyField("gid");
    ASSERT_TRUE(index.CreateLock());
    Table("common/Parts.xml", "Parts", "", Ddl(kPartsDdl, c.rows));
    CTXmlDb table(log_.get());
    table.SetGrammarRoot(Base());
    table.SetRowFactory(c.factory);
    table.SetGlobalIndex(&index);
    table.SetGlobalIndexField("gid");
    EXPECT_FALSE(table.LoadDbFile(Base() + "common\\Parts.xml"));
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_EQ(index.Find("C"), nullptr);
  }
  // The same through the database: nothing of the failed table is found.
  FreshLog();
  WriteCatalog("<ROW><gid>P1</gid></ROW><ROW><gid>P2</gid></ROW><ROW><gid>P1</gid></ROW>");
  bool ok = true;
  auto db = Load(&ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(db->GetByGlobalId("P1"), nullptr);
  EXPECT_EQ(db->GetByGlobalId("P2"), nullptr);
}

}  // namespace

// The lines of a log without their time stamps.
std::vector<std::string> LinesWithoutTimes(const std::string& log) {
  std::vector<std::string> lines;
  for (std::string line : testsupport::SplitLines(log)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find(' ');
    if (space != std::string::npos) lines.push_back(line.substr(space + 1));
  }
  return lines;
}

// What a load logs for a file it cannot read, whichever way it cannot: the
// parser's own words, once, in the catalog's lines around them.
TEST_F(HostileFilesTest, FilesThatCannotBeReadKeepTheirMessages) {
  namespace fs = std::filesystem;
  const fs::path parts = dir_.path() / "Database/common/Parts.xml";
  const std::string where = dir_.path().string() + "/Database";
  const std::string table = "Info: Starting CTXmlDb::LoadDbFile [" + Base() + "common\\Parts.xml]";
  // The table file becomes a link to `target`.
  const auto link = [&parts](const fs::path& target) {
    fs::remove(parts);
    fs::create_symlink(target, parts);
  };
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::vector<std::string> logged;  // consecutive lines
  } cases[] = {
      {"a missing table file", [&] { fs::remove(parts); },
       {table, "Fatal Error: XMLException in CTXmlDb::LoadDbFile:unable to open primary document entity '" +
                   where + "/common/Parts.xml' ",
        "Info: Loading database end with error."}},
      {"a table file that is a dangling link",
       [&] { link(dir_.path() / "Database/common/Gone.xml"); },
       {table, "Fatal Error: XMLException in CTXmlDb::LoadDbFile:unable to open primary document entity '" +
                   where + "/common/Parts.xml' "}},
      {"a table file in a loop of links",
       [&] {
         link("Loop.xml");
         fs::create_symlink("Parts.xml", dir_.path() / "Database/common/Loop.xml");
       },
       {table, "Fatal Error: XMLException in CTXmlDb::LoadDbFile:unable to open primary document entity '" +
                   where + "/common/Parts.xml' "}},
      {"a table file that opens but cannot be read", [&] { link("/proc/self/mem"); },
       {table, "Fatal Error: XMLException in CTXmlDb::LoadDbFile:unable to read data from file ",
        "Info: Loading database end with error."}},
      // Reads of one byte fail there, reads of whole entries do not: read as
      // the parser asks, it gets its bytes.
      {"a table file that refuses a read of the size it says and one byte more",
       [&] { link("/proc/self/pagemap"); },
       {table, "Fatal Error: invalid document structure, line=1, column=1",
        "Error: CTXmlDb::LoadDbFile parseFirst failed.File " + Base() + "common\\Parts.xml"}},
      {"a table file longer than its size says", [&] { link("/proc/self/cmdline"); },
       {table, "Fatal Error: invalid document structure, line=1, column=1",
        "Error: CTXmlDb::LoadDbFile parseFirst failed.File " + Base() + "common\\Parts.xml"}},
      {"a missing table list", [&] { fs::remove(dir_.path() / "Database/TableList.xml"); },
       {"Info: Loading database started. path=[" + Base() + "]",
        "Fatal Error: SaxParseException in CDatabase::LoadDb:unable to open primary document entity '" + where +
            "/TableList.xml' ",
        "Info: Loading database end with error."}},
      {"a missing menu", [&] { fs::remove(dir_.path() / "Database/W_W/Menu.xml"); },
       {"Info: Loading menu started. path=[" + Base() + "W_W\\]",
        "Fatal Error: SaxParseException in CTMenu::LoadMenu:unable to open primary document entity '" + where +
            "/W_W/Menu.xml' ",
        "Info: Loading menu end.", "Info: Loading database end with error."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLog();
    for (const char* file : {"common/Parts.xml", "common/Loop.xml", "TableList.xml", "W_W/Menu.xml"})
      fs::remove(dir_.path() / "Database" / file);
    WriteCatalog();
    c.spoil();
    bool ok = true;
    auto db = Load(&ok);
    EXPECT_FALSE(ok);
    const std::vector<std::string> lines = LinesWithoutTimes(LogText());
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.logged.begin(), c.logged.end()), lines.end()) << LogText();
  }
}

// A table file the parser takes in several pieces loads whole.
TEST_F(HostileFilesTest, ATableFileOfManyPiecesLoadsEveryRow) {
  std::string rows;
  for (int i = 0; i < 3000; ++i)
    rows += "<ROW><gid>P" + std::to_string(i) + "</gid><desc>part number " + std::to_string(i) + "</desc></ROW>\n";
  WriteCatalog(rows);
  ASSERT_GT(std::filesystem::file_size(dir_.path() / "Database/common/Parts.xml"), 150000u);
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  for (const char* gid : {"P0", "P1500", "P2999"}) {
    const CTXmlBase* row = db->GetByGlobalId(gid);
    ASSERT_NE(row, nullptr) << gid;
    EXPECT_EQ(row->GetValue("desc"), "part number " + std::string(gid + 1));
  }
}

// A grammar reached through links is judged by where it really lies, and
// each load looks again: between two loads a folder may become a link, or
// another folder may take its place.
TEST_F(HostileFilesTest, GrammarsReachedThroughLinksAreJudgedWhereTheyLie) {
  namespace fs = std::filesystem;
  const fs::path db = dir_.path() / "Database";
  const std::string grammar = testsupport::ReadFile((db / "CatalogTable.xsd").string());
  const std::string refusal =
      "CTXmlDb::LoadDbFile grammar [../CatalogTable.xsd] is not a file below the catalog folder.";
  // The table folder moves to `to` (below the catalog folder's parent) and a
  // link takes its place.
  const auto moveCommon = [&](const std::string& to) {
    fs::create_directories((dir_.path() / to).parent_path());
    fs::rename(db / "common", dir_.path() / to);
    fs::create_symlink(dir_.path() / to, db / "common");
  };
  const auto linkGrammar = [&](const std::string& to) {
    dir_.Write(to, grammar);
    fs::remove(db / "CatalogTable.xsd");
    fs::create_symlink(dir_.path() / to, db / "CatalogTable.xsd");
  };
  const struct {
    const char* what;
    std::function<void()> spoil;
    bool accepted;
    const char* gid = "P1";  // a row the load then holds
  } cases[] = {
      // First, while no earlier case's folder has gone: a folder held from
      // the first load would still be there to read.
      {"tables in a folder that took the place of the first",
       [&] {
         fs::rename(db / "common", db / "old");
         Table("common/Parts.xml", "Parts", "CTComponent", Ddl(kPartsDdl, "<ROW><gid>P2</gid></ROW>"));
         Menu(R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P2"/></ENTRY_ID></MENU>)");
       },
       true, "P2"},
      {"tables in their own folder", [] {}, true},
      {"tables behind a link to a folder of the catalog, beside a grammar",
       [&] {
         moveCommon("Database/store/common");
         dir_.Write("Database/store/CatalogTable.xsd", grammar);
       },
       true},
      {"tables behind a link to a folder of the catalog, with no grammar beside it",
       [&] { moveCommon("Database/store/common"); }, false},
      {"tables behind a link to a folder outside the catalog, beside a grammar",
       [&] {
         moveCommon("outside/common");
         dir_.Write("outside/CatalogTable.xsd", grammar);
       },
       false},
      {"the grammar a link to a file of the catalog", [&] { linkGrammar("Database/store/CatalogTable.xsd"); },
       true},
      {"the grammar a link to a file outside the catalog", [&] { linkGrammar("outside/CatalogTable.xsd"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLog();
    for (const char* made : {"Database/common", "Database/old", "Database/store", "outside"})
      fs::remove_all(dir_.path() / made);
    fs::remove(db / "CatalogTable.xsd");
    dir_.Write("Database/CatalogTable.xsd", grammar);
    WriteCatalog();
    // The catalog as it was first, then spoilt: the second load looks again.
    bool first = false;
    Load(&first);
    EXPECT_TRUE(first) << LogText();
    c.spoil();
    bool ok = !c.accepted;
    auto loaded = Load(&ok);
    EXPECT_EQ(ok, c.accepted) << LogText();
    EXPECT_EQ(LoggedPart(CLogFile::kFatal, refusal), !c.accepted) << LogText();
    if (c.accepted) {
      EXPECT_NE(loaded->GetByGlobalId(c.gid), nullptr);
      EXPECT_EQ(loaded->GetByGlobalId(c.gid == std::string("P1") ? "P2" : "P1"), nullptr);
    }
  }
}

// A catalog folder named through "." loads as any other; the parser names a
// table file it cannot open without the ".".
TEST_F(HostileFilesTest, ACatalogNamedThroughADotFolderLoadsAsAnyOther) {
  const std::string throughDot = dir_.dir() + ".\\Database\\";
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "a missing table" : "a whole catalog");
    FreshLog();
    WriteCatalog();
    if (missing) std::filesystem::remove(dir_.path() / "Database/common/Parts.xml");
    auto db = std::make_unique<CDatabase>(log_.get());
    EXPECT_EQ(db->SetPathAndLoad(throughDot, "W_W"), !missing) << LogText();
    if (missing) {
      EXPECT_TRUE(Logged(CLogFile::kFatal,
                         "XMLException in CTXmlDb::LoadDbFile:unable to open primary document entity '" +
                             dir_.dir() + "Database/common/Parts.xml' "))
          << LogText();
    } else {
      EXPECT_NE(db->GetByGlobalId("P1"), nullptr);
    }
  }
}
