// The grammars kept for one catalog load: each grammar file is built once and
// taken by the files after it, and validation through a kept grammar refuses
// exactly what it refused before (a file invalid against the grammar, one
// that names no grammar, one that names another grammar file or another
// kind's grammar); a grammar whose parse failed is not kept; where a named
// grammar really is, is kept per folder and grammar root for one load. Faults
// caught: a kept grammar standing in for a file that names none or another
// one, a broken parse leaving its grammar for the next files, and a grammar
// found from one folder or below one root taken for another.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/grammar_cache.h"
#include "catalog/xml_db.h"
#include "catalog_fixture.h"

namespace {

using catalogtest::Ddl;
using catalogtest::TableXml;

constexpr std::string_view kDdl = R"(<DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

class GrammarCacheTest : public catalogtest::CMiniCatalog {
 protected:
  /// Loads a table file of the catalog folder with the shared grammars.
  bool LoadTable(const std::string& file) { return LoadTableWith(grammars_, "common\\" + file, Base()); }
  /// Loads a table file (below the catalog folder) with these grammars and
  /// grammar root.
  bool LoadTableWith(CGrammarCache& grammars, const std::string& file, const std::string& root) {
    CTXmlDb table(log_.get());
    table.SetGrammarRoot(root);
    table.SetGrammarCache(&grammars);
    return table.LoadDbFile(Base() + file);
  }
  void WriteTable(const std::string& file, const std::string& xml) { dir_.Write("Database/common/" + file, xml); }

  CGrammarCache grammars_;
};

TEST_F(GrammarCacheTest, AGrammarIsBuiltOnceAndTakenByTheFilesAfterIt) {
  for (const char* t : {"A", "B", "C"})
    Table(std::string("common/") + t + ".xml", t, "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  for (const char* t : {"A.xml", "B.xml", "C.xml"}) EXPECT_TRUE(LoadTable(t)) << LogText();
  EXPECT_EQ(grammars_.GetGrammarCount(), 1);
  EXPECT_EQ(grammars_.GetReuseCount(), 2);
}

TEST_F(GrammarCacheTest, KeptGrammarsRefuseWhatTheyRefusedBefore) {
  Table("common/Good.xml", "Good", "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  // Another copy of the table grammar, which files may name as well.
  std::filesystem::create_directories(dir_.path() / "Database/other");
  std::filesystem::copy_file(dir_.path() / "Database/CatalogTable.xsd",
                             dir_.path() / "Database/other/CatalogTable.xsd");
  const struct {
    const char* what;
    std::string xml;
    int level;
    const char* entry;
  } cases[] = {
      {"invalid against the grammar",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid" colour="red"/></DDL>)", "../CatalogTable.xsd"),
       CLogFile::kError, "attribute 'colour' is not declared for element 'FIELD', line=3, column="},
      {"names no grammar", "<TABLE name=\"T\"><DDL type=\"base\"/></TABLE>", CLogFile::kError,
       "no declaration found for element 'TABLE', line=1, column=17"},
      {"names another kind's grammar", TableXml("T", "", std::string(kDdl), "../Menu.xsd"), CLogFile::kFatal,
       "CTXmlDb::LoadDbFile grammar [../Menu.xsd] is not the grammar of a table file (CatalogTable.xsd)."},
      {"invalid against another copy of the grammar",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid" colour="red"/></DDL>)",
                "../other/CatalogTable.xsd"),
       CLogFile::kError, "attribute 'colour' is not declared for element 'FIELD', line=3, column="},
  };
  ASSERT_TRUE(LoadTable("Good.xml")) << LogText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTable("Bad.xml", c.xml);
    EXPECT_FALSE(LoadTable("Bad.xml"));
    EXPECT_TRUE(LoggedPart(c.level, c.entry)) << LogText();
    // And the good file still loads with the kept grammar.
    EXPECT_TRUE(LoadTable("Good.xml")) << LogText();
  }
  // The copy's only parse failed, so only the first grammar is kept.
  EXPECT_EQ(grammars_.GetGrammarCount(), 1);
}

TEST_F(GrammarCacheTest, AGrammarWhoseParseFailedIsNotKept) {
  // The grammar itself is broken: every file naming it reports it.
  dir_.Write("Database/CatalogTable.xsd",
             "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
             "<xs:element name=\"TABLE\" type=\"Missing\"/></xs:schema>\n");
  Table("common/A.xml", "A", "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  Table("common/B.xml", "B", "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  EXPECT_FALSE(LoadTable("A.xml"));
  const int reported = CountLines("Missing");
  EXPECT_GT(reported, 0) << LogText();
  EXPECT_FALSE(LoadTable("B.xml"));
  EXPECT_GT(CountLines("Missing"), reported) << LogText();
  EXPECT_EQ(grammars_.GetGrammarCount(), 0);
}

TEST_F(GrammarCacheTest, WhereAGrammarIsIsFoundForEachFolderAndRoot) {
  // Every file names "../CatalogTable.xsd": the catalog's grammar only from a
  // folder just below the catalog folder, and only while that is the root.
  Table("common/A.xml", "A", "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  Table("common/deeper/B.xml", "B", "", Ddl(kDdl, "<ROW><gid>1</gid></ROW>"));
  const std::string outside = "grammar [../CatalogTable.xsd] is not a file below the catalog folder";
  const struct {
    const char* what;
    const char* file;
    std::string root;
    bool loads;
  } cases[] = {
      {"from the file's folder", "common\\A.xml", Base(), true},
      {"from a folder further down, where no such file is", "common\\deeper\\B.xml", Base(), false},
      {"from the same folder again", "common\\A.xml", Base(), true},
      {"below a root the grammar is outside of", "common\\A.xml", Base() + "common\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int refusals = CountLines(outside);
    EXPECT_EQ(LoadTableWith(grammars_, c.file, c.root), c.loads) << LogText();
    EXPECT_EQ(CountLines(outside), refusals + (c.loads ? 0 : 1)) << LogText();
  }
  // The next load looks again: a grammar put where the deeper file points.
  std::filesystem::copy_file(dir_.path() / "Database/CatalogTable.xsd",
                             dir_.path() / "Database/common/CatalogTable.xsd");
  CGrammarCache nextLoad;
  EXPECT_TRUE(LoadTableWith(nextLoad, "common\\deeper\\B.xml", Base())) << LogText();
}

}  // namespace
