// Bad catalog table files and unsafe XML: each malformed file, grammar
// violation, refused definition, missing value or duplicate fails its table
// with its own log entry (parser messages with line and column), and nothing
// leaks or crashes (run under ASan). Document types, external entities and
// grammars outside the catalog folder are refused; an exception thrown by a
// row while the parser runs fails the table instead of unwinding through it.
#include <gtest/gtest.h>

#include "catalog/row_factory.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "catalog/xml_exception.h"
#include "catalog_test_util.h"

namespace {

using catalogtest::TableXml;

// Writes small table documents into the fixture's folder, loads each through CTXmlDb and compares
// the result and the log with what is expected. Most tests build their XML from one shared
// definition plus rows and hand it to LoadText, which keeps only the load's result. Tests that
// look at the rows or keys left behind, or that set a grammar root, build the table themselves.
// One log serves a whole test, so loops over several cases either look for a text of their own or
// count entries before and after.
class TableErrorsTest : public catalogtest::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    // A table with no grammar root set accepts grammars only from its own folder, so the schema
    // has to lie beside the T.xml that LoadText writes. Without the copy every load would fail for
    // the missing grammar and hide the fault under test.
    std::filesystem::copy_file(catalogtest::ShippedGrammar(), dir_.path() / "CatalogTable.xsd");
  }
  // Each call overwrites the same T.xml and destroys its table on return, so nothing but the
  // result and the log can be checked afterwards. The factory is passed as a plain pointer and
  // must live until the call returns; null leaves the table without a custom one.
  bool LoadText(const std::string& xml, const IRowFactory* factory = nullptr) {
    const std::string path = dir_.Write("T.xml", xml);
    CTXmlDb table(log_.get());
    table.SetRowFactory(factory);
    return table.LoadDbFile(path);
  }
};

// Rows use the short names as element names. A row must hold pn, though an empty <pn/> will do,
// while val, espc and bare may be left out. Once present they have demands of their own: val needs
// its syn attribute v, espc needs hsize and an espch subfield, and bare fails because it is a list
// that declares no subfields. The line breaks count too, as they fix the line number expected for
// malformed rows.
constexpr std::string_view kDdl = R"(<DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Part" shortName="pn" type="varchar"/>
    <FIELD name="Value" shortName="val" type="varchar" syn="v" optional="true"/>
    <FIELD name="Space" shortName="espc" type="list" optional="true">
      <ATTRIBUTE name="Height" shortName="hsize" type="float"/>
      <FIELD name="Child" shortName="espch" type="varchar"/>
    </FIELD>
    <FIELD name="Bare list" shortName="bare" type="list" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

std::string WithData(std::string_view rows) {
  return TableXml("T", "", std::string(kDdl) + "\n<DATA>\n" + std::string(rows) + "\n</DATA>");
}

TEST_F(TableErrorsTest, EachBadTableFailsWithItsEntry) {
  struct Case {
    const char* what;
    std::string xml;
    int level;
    const char* entry;  // the start of the entry's text
  };
  // Positions point just past what the parser had read: in "<ROW><gid>G</ROW>" the end tag's "</"
  // fills columns 12 and 13, hence column 14. Row numbers follow two counts. The subfield check
  // runs while the row is still open, so the third row is reported as 2; the required field and
  // duplicate key checks include the current row and report 3. An element written ZZ is logged as
  // zz, since names are lowered first.
  const Case cases[] = {
      {"not well formed", WithData("<ROW><gid>G</ROW>"), CLogFile::kFatal,
       "expected end of tag 'gid', line=15, column=14"},
      {"fails the grammar",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid" colour="red"/></DDL>)"),
       CLogFile::kError, "attribute 'colour' is not declared for element 'FIELD', line=3, column="},
      {"names no grammar", "<TABLE name=\"T\"><DDL type=\"base\"/></TABLE>", CLogFile::kError,
       "no declaration found for element 'TABLE', line=1, column=17"},
      {"no primary key",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid"/><KEY name="k" keyField="gid"/></DDL>)"),
       CLogFile::kFatal, "CTXmlDb::endElement DDl does not have primary key."},
      {"two primary keys",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid"/>
         <KEY name="a" keyField="gid" priority="primary"/><KEY name="b" keyField="gid" priority="primary"/></DDL>)"),
       CLogFile::kFatal, "CTDdl::AddKey there are more than one primary keys."},
      {"wrong definition type", TableXml("T", "", R"(<DDL type="local"/>)"), CLogFile::kFatal,
       "CTDdl::VerifyDdl. Type must be nls or base."},
      {"subfield of a field that is no list",
       TableXml("T", "", R"(<DDL type="base"><FIELD shortName="gid" type="varchar"><FIELD shortName="x"/></FIELD></DDL>)"),
       CLogFile::kFatal, "CTDdl::startElement gid is not list and has subfields."},
      {"data before the definition", TableXml("T", "", "<DATA><ROW/></DATA>" + std::string(kDdl)),
       CLogFile::kFatal, "CTXmlDb::startElement DATA before DDL in table [T]."},
      {"no definition at all", TableXml("T", "", ""), CLogFile::kFatal,
       "CTXmlDb::LoadDbFile table [T] has no DDL section."},
      {"a second definition", TableXml("T", "", std::string(kDdl) + "<DATA/>" + std::string(kDdl)),
       CLogFile::kFatal, "CTXmlDb::startElement table [T] has a second DDL section."},
      {"unknown field", WithData("<ROW><gid>G</gid><zzz/></ROW>"), CLogFile::kError,
       "CTData::FieldStarted field[zzz] is not in ddl[T]."},
      {"unknown subfield", WithData("<ROW><gid>G</gid><espc hsize=\"1\"><ZZ/></espc></ROW>"),
       CLogFile::kError, "CTData::FieldStarted subfield[zz] is not in field espc of ddl[T]."},
      {"element inside a plain field", WithData("<ROW><gid>G</gid><pn>x<ZZ/></pn></ROW>"), CLogFile::kError,
       "CTData::FieldStarted subfield[zz] is not in field pn of ddl[T]."},
      {"field outside a row", WithData("<gid>G</gid>"), CLogFile::kFatal,
       "CTData::startElement fields outside row in T"},
      {"attribute without value", WithData("<ROW><gid>G</gid><pn/><espc><espch/></espc></ROW>"),
       CLogFile::kFatal, "CTData::FieldStarted attribute[hsize] of field [espc] does not have value in T"},
      {"syn without value", WithData("<ROW><gid>G</gid><pn/><val>text</val></ROW>"), CLogFile::kFatal,
       "CTData::FieldStarted field[val] does not have value in T"},
      {"list field without subfields", WithData("<ROW><gid>G</gid><pn/><bare/></ROW>"),
       CLogFile::kFatal, "CTData::endElement The bare field in row [0] does not have any subfields in T"},
      {"missing required subfield counts ended rows",
       WithData("<ROW><gid>A</gid><pn/></ROW><ROW><gid>B</gid><pn/></ROW>"
                "<ROW><gid>C</gid><pn/><espc hsize=\"1\"/></ROW>"),
       CLogFile::kFatal,
       "CTData:VerifyRequiredSubFields Field espc in row [2] does not have subfield [espch] in T db."},
      {"missing required field counts this row",
       WithData("<ROW><gid>A</gid><pn/></ROW><ROW><gid>B</gid><pn/></ROW><ROW><gid>C</gid></ROW>"),
       CLogFile::kFatal, "CTData:VerifyRequiredFieldsInRow Row [3] does not have field [pn] in T db."},
      {"duplicate key at the second row", WithData("<ROW><gid>A</gid><pn/></ROW><ROW><gid>A</gid><pn/></ROW>"),
       CLogFile::kError, "CTData::AddRowToIndex Error index duplicated Table=T, Index=pk row=2, value=A"},
      {"duplicate key at the third row",
       WithData("<ROW><gid>A</gid><pn/></ROW><ROW><gid>B</gid><pn/></ROW><ROW><gid>A</gid><pn/></ROW>"),
       CLogFile::kError, "CTData::AddRowToIndex Error index duplicated Table=T, Index=pk row=3, value=A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(LoadText(c.xml));
    // Entries of earlier cases are still in the log here, so a new case needs a text that no
    // earlier one produces, or it could pass on the old entry.
    EXPECT_TRUE(LoggedPart(c.level, c.entry)) << LogText();
  }
}

TEST_F(TableErrorsTest, ARowStartedInsideAPlainValueEndsAsARow) {
  // The grammar lets a ROW element stand inside a field's text. It opens a
  // row of its own, and its end tag ends that row, not the value around it:
  // the empty row lacks the required fields, and the table fails. A reader
  // that took the first end tag after a plain value's text for the value's
  // own end would store "x" in the inner row and load the table.
  EXPECT_FALSE(LoadText(WithData("<ROW><gid>G</gid><pn>x<ROW/></pn></ROW><ROW><gid>H</gid><pn>y</pn></ROW>")));
  EXPECT_TRUE(LoggedPart(CLogFile::kFatal, "CTData:VerifyRequiredFieldsInRow Row [1] does not have field [pn] in T db."))
      << LogText();
}

TEST_F(TableErrorsTest, MissingFile) {
  // Built here rather than through LoadText because the getters are checked after the failure:
  // with no document read, both return null instead of an empty list or key.
  CTXmlDb table(log_.get());
  const std::string path = dir_.dir() + "Nowhere.xml";
  EXPECT_FALSE(table.LoadDbFile(path));
  EXPECT_EQ(table.GetRows(), nullptr);
  EXPECT_EQ(table.GetPrimaryKey(), nullptr);
  EXPECT_TRUE(LoggedPart(CLogFile::kFatal,
                         "XMLException in CTXmlDb::LoadDbFile:unable to open primary document entity"))
      << LogText();
}

TEST_F(TableErrorsTest, DocumentTypesAreRefused) {
  // The content is in capitals and the file name is not, so the search below finds the file's text
  // in the log but is not misled by an entry that quotes its path.
  const std::string secret = dir_.Write("secret.txt", "SECRET");
  const std::string cases[] = {
      "<!DOCTYPE TABLE [<!ENTITY x 'expanded'>]>",
      "<!DOCTYPE TABLE [<!ENTITY x SYSTEM 'file://" + secret + "'>]>",
      "<!DOCTYPE TABLE SYSTEM 'CatalogTable.dtd'>",
  };
  int refused = 0;
  for (const std::string& doctype : cases) {
    SCOPED_TRACE(doctype);
    // The reference stands in the key field, so an expanded entity would become a row's value and
    // the load could succeed.
    std::string xml = WithData("<ROW><gid>&x;</gid><pn/></ROW>");
    // XML allows a document type only ahead of the root element, so it is inserted right before
    // the TABLE tag.
    xml.insert(xml.find("<TABLE"), doctype + "\n");
    EXPECT_FALSE(LoadText(xml));
    // The count must grow by exactly one per document, which also shows that the refusal is logged
    // once and not repeated.
    EXPECT_EQ(CountLines("Fatal Error: CTXmlDb::LoadDbFile document type declarations are not accepted."),
              ++refused);
    EXPECT_EQ(LogText().find("SECRET"), std::string::npos);
  }
}

TEST_F(TableErrorsTest, GrammarsAreTakenOnlyFromBelowTheCatalogFolder) {
  const std::string inner = dir_.dir() + "W_W/common/";
  std::filesystem::create_directories(inner);
  struct Case {
    const char* what;
    std::string reference;
    std::string root;  // empty: the table file's own folder
    bool accepted;
  };
  // The table lies two folders down, so "../../" leads back to the folder holding the schema. The
  // same reference is therefore accepted with that folder as root and refused with W_W or the
  // table's own folder. The absolute path and the file address name that very schema and are still
  // refused: the form of the reference decides, not only where it leads.
  const Case cases[] = {
      {"relative, below the root", "../../CatalogTable.xsd", dir_.dir(), true},
      {"relative, in another case", "../../catalogtable.XSD", dir_.dir(), true},
      {"relative, above the file's folder", "../../CatalogTable.xsd", "", false},
      {"relative, above the root", "../../CatalogTable.xsd", dir_.dir() + "W_W", false},
      {"absolute path", dir_.dir() + "CatalogTable.xsd", dir_.dir(), false},
      {"file address", "file://" + dir_.dir() + "CatalogTable.xsd", dir_.dir(), false},
      {"web address", "http://example.invalid/CatalogTable.xsd", dir_.dir(), false},
      {"missing grammar", "../../Missing.xsd", dir_.dir(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string refusal =
        "Fatal Error: CTXmlDb::LoadDbFile grammar [" + c.reference + "] is not a file below the catalog folder.";
    // Several cases share one reference and so one refusal text. The fourth case, for example,
    // starts with the entry the third left and must end with two, so only the difference tells.
    const int before = CountLines(refusal);
    const std::string path = dir_.Write(
        "W_W/common/T.xml",
        TableXml("T", "", std::string(kDdl) + "<DATA><ROW><gid>G</gid><pn/></ROW></DATA>", c.reference));
    CTXmlDb table(log_.get());
    if (!c.root.empty()) table.SetGrammarRoot(c.root);
    EXPECT_EQ(table.LoadDbFile(path), c.accepted) << LogText();
    EXPECT_EQ(CountLines(refusal), before + (c.accepted ? 0 : 1));
  }
}

// A row class whose load hook reads a field with the wrong typed getter.
class CStrictRow : public CTXmlBase {
 public:
  // pn is declared varchar, so the getter throws even for the text "12": the declared type is
  // checked, not the content. The field has to be present in the row, as an absent one reads as 0
  // without a check.
  void OnLoaded() override { GetIntValue("pn"); }
};

class CStrictFactory : public IRowFactory {
 public:
  // Both arguments are ignored, so every row the table asks for gets the throwing hook, whatever
  // its template.
  std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate, CDatabase*) const override {
    return std::make_unique<CStrictRow>();
  }
};

TEST_F(TableErrorsTest, ExceptionFromARowHookFailsTheTable) {
  CStrictFactory factory;
  EXPECT_FALSE(LoadText(WithData("<ROW><gid>G</gid><pn>12</pn></ROW><ROW><gid>H</gid><pn/></ROW>"),
                        &factory));
  // Two entries are expected for one fault: the getter logs its own before throwing, then the
  // loader catches the exception and logs its message with the table's name.
  EXPECT_TRUE(Logged(CLogFile::kError, "CTXmlBase::GetIntValue() pn field is not of INT type in table T"));
  EXPECT_TRUE(Logged(CLogFile::kFatal, "CTXmlDb::LoadDbFile Field [pn] is not of type int in table [T]"));
  // The parse stopped at the first row.
  EXPECT_EQ(CountLines("is not of INT type"), 1);
}

TEST_F(TableErrorsTest, FailedTableKeepsWhatItBuiltUntilDeleted) {
  const std::string path = dir_.Write(
      "T.xml", WithData("<ROW><gid>A</gid><pn/></ROW><ROW><gid>A</gid><pn/></ROW><ROW><gid>B</gid><pn/></ROW>"));
  CTXmlDb table(log_.get());
  EXPECT_FALSE(table.LoadDbFile(path));
  // A row that failed its keys stays in the list; the parse went no further.
  ASSERT_NE(table.GetRows(), nullptr);
  EXPECT_EQ(table.GetRows()->size(), 2u);
  // Two rows but one key entry: the second A was in the list before its key was refused, and B was
  // never read.
  EXPECT_EQ(table.GetPrimaryKey()->GetCount(), 1);
}

}  // namespace
