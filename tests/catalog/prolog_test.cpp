// Files that certainly declare no document type are read by the parser's
// scanner of schema grammars alone; every other file by the general one,
// which reports (and so refuses) document types. The choice must never let a
// document type through, and both scanners must read a file alike: the same
// events, messages and places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/grammar_cache.h"
#include "catalog/prolog.h"
#include "catalog/sax_file_reader.h"
#include "catalog/xml_attributes.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

TEST(DeclaresNoDocumentType, OnlyAPrologOfAsciiMarkupUpToTheRootSaysSo) {
  const struct {
    std::string head;
    bool none;
  } cases[] = {
      {"<TABLE/>", true},
      {"<?xml version=\"1.0\"?>\n<TABLE>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- list -->\n<TABLE", true},
      {"<?xml version='1.0' encoding = 'utf-8' standalone='yes'?><TABLE", true},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a", true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><TABLE", true},
      {"\n\t <?pi data?><!----><!-- a -- b --><_x", true},
      {"<?xml version=\"1.0\"?><:x", true},
      {"<?xml version=\"1.0\"?><\xC3\xA9l>", true},  // a name beyond ASCII
      // A document type, or what the general scanner must judge.
      {"<!DOCTYPE TABLE><TABLE/>", false},
      {"<?xml version=\"1.0\"?>\n<!-- x --><!DOCTYPE TABLE [<!ENTITY x 'y'>]><TABLE>", false},
      {"<?xml version=\"1.0\"?><?pi?>\n<!DOCTYPE TABLE SYSTEM 'a.dtd'>", false},
      {"<!doctype TABLE><TABLE/>", false},
      {"<![CDATA[x]]><TABLE/>", false},
      {"<?xml version=\"1.0\"?>< TABLE/>", false},
      {"<?xml version=\"1.0\"?><1/>", false},
      {"x<TABLE/>", false},
      // Not all read as ASCII from the first byte.
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><TABLE/>", false},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC-CP-US\"?><TABLE/>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF8\"?><TABLE/>", false},
      {"<?xml version=\"1.0\" encoding=?><TABLE/>", false},
      {"<?xml version=\"1.0\" encoding=\"\"?><TABLE/>", false},
      {"<?xml version=\"1.0\"?><!-- caf\xC3\xA9 --><TABLE/>", false},
      {"<?xml version=\"1.0\"?><?pi \xC3\xA9?><TABLE/>", false},
      {std::string("<\0T\0A\0B\0", 8), false},
      {std::string("\xFF\xFE<\0T\0", 6), false},
      {"\xFE\xFF", false},
      // The prolog goes on beyond the head.
      {"", false},
      {"<?xml version=\"1.0\"", false},
      {"<?xml version=\"1.0\"?><!-- no end", false},
      {"<?xml version=\"1.0\"?><?pi", false},
      {"<?xml version=\"1.0\"?>\n", false},
      {"<?xml version=\"1.0\"?><", false},
      // A comment or a declaration that only seems to end before the root.
      {"<!--><a--><!DOCTYPE a><a/>", false},
      {"<!---><a--><!DOCTYPE a><a/>", false},
      {"<?xml version=\"1.?><a\"?><!DOCTYPE a><a/>", false},
      {"<?xml version=\"1. encoding='UTF-8'\" encoding=\"UTF-7\"?><a/>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(catalog::DeclaresNoDocumentType(c.head), c.none);
  }
}

TEST(SchemaScannerReadsAlike, OnlyADocumentWithoutInstanceTypesOrNilsSaysSo) {
  const std::string prolog = "<?xml version=\"1.0\"?>\n";
  const struct {
    std::string body;
    bool alike;
  } cases[] = {
      {"<TABLE/>", true},
      {"<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:noNamespaceSchemaLocation=\"../CatalogTable.xsd\" id='1' name=\"T\"><R type='x'/></TABLE>",
       true},
      {"<TABLE><R a:types=\"y\" b:nill='z'/>a:type is text, so is b:nil</TABLE>", true},
      {"<TABLE xsi:type=\"varchar\"/>", false},
      {"<TABLE><DATA><FIELD xsi:nil=\"true\"/></DATA></TABLE>", false},
      {"<TABLE><R\n  i:type \t=\n'x'/></TABLE>", false},
      {"<TABLE><R a:b:nil=\"x\"/></TABLE>", false},
      {"<!DOCTYPE TABLE><TABLE/>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(catalog::SchemaScannerReadsAlike(prolog + c.body), c.alike);
  }
}

// Everything a parse tells its handler, in order.
class CTranscript : public ISaxFileHandler {
 public:
  void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) override {
    text += "<" + std::string(localName);
    for (size_t i = 0; i < attributes.GetCount(); ++i)
      text += " " + attributes.GetName(i) + "=[" + attributes.GetValueAt(i) + "]";
    text += ">";
  }
  void OnEndElement(std::string_view localName) override { text += "</" + std::string(localName) + ">"; }
  void OnCharacters(std::string_view chars) override { text += chars; }
  bool WantsCharacters() const override { return true; }
  void OnParserMessage(int severity, const std::string& message, long line, long column) override {
    text += "\n{" + std::to_string(severity) + " " + message + " " + std::to_string(line) + ":" +
            std::to_string(column) + "}\n";
  }
  void OnRefused(Stop kind, const std::string& reason) override {
    text += "\n{refused " + std::to_string(static_cast<int>(kind)) + " " + reason + "}\n";
    refused = true;
  }
  bool IsAborted() const override { return refused; }

  std::string text;
  bool refused = false;
};

std::string Parse(const std::string& path, const std::string& root, CatalogFileKind kind,
                  CGrammarCache* grammars) {
  CTranscript transcript;
  const CSaxFileResult result = ParseCatalogFile(path, root, kind, transcript, grammars);
  return transcript.text + "\n{result " + std::to_string(result.outcome) + " " + result.message + " " +
         std::to_string(result.line) + ":" + std::to_string(result.column) + "}";
}

CatalogFileKind KindOf(const fs::path& file) {
  if (file.filename() == "TableList.xml") return CatalogFileKind::kTableList;
  if (file.filename() == "Menu.xml") return CatalogFileKind::kMenu;
  return CatalogFileKind::kTable;
}

// The text with a comment in its prolog: after the XML declaration on its
// line, or on a line of its own before the rest.
std::string WithComment(const std::string& xml, std::string_view comment) {
  if (xml.starts_with("<?xml ")) {
    const size_t end = xml.find("?>") + 2;
    return xml.substr(0, end) + std::string(comment) + xml.substr(end);
  }
  return std::string(comment) + "\n" + xml;
}

class BothScannersTest : public ::testing::Test {
 protected:
  // The shipped catalog and the test fixtures, each below a root holding
  // the three grammars.
  void SetUp() override {
    const std::string database = std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database";
    testsupport::CopyTree(database, dir_.dir() + "shipped");
    testsupport::CopyTree(std::string(TOVRIN_FIXTURES) + "/W_W", dir_.dir() + "fixtures/W_W");
    for (const char* grammar : {"CatalogTable.xsd", "TableList.xsd", "Menu.xsd"})
      fs::copy_file(database + "/" + grammar, dir_.path() / "fixtures" / grammar);
  }

  // Parses `xml` at `path`, once with an ASCII comment in its prolog (read by
  // the schema-only scanner) and once with a comment beyond ASCII (read by
  // the general one), the two alternating on one load's grammars; both must
  // tell the same. Line 1 holds nothing after the comment, so no place moves.
  void ExpectReadAlike(const std::string& path, const std::string& root, const std::string& xml) {
    SCOPED_TRACE(path);
    const std::string plain = WithComment(xml, "<!-- e -->");
    const std::string beyond = WithComment(xml, "<!-- \xC3\xA9 -->");
    ASSERT_TRUE(catalog::SchemaScannerReadsAlike(plain));
    ASSERT_FALSE(catalog::SchemaScannerReadsAlike(beyond));
    const CatalogFileKind kind = KindOf(path);
    CGrammarCache grammars;
    for (CGrammarCache* cache : {static_cast<CGrammarCache*>(nullptr), &grammars, &grammars}) {
      WriteFile(path, plain);
      const std::string read = Parse(path, root, kind, cache);
      WriteFile(path, beyond);
      EXPECT_EQ(read, Parse(path, root, kind, cache));
    }
  }

  testsupport::TempDir dir_;
};

TEST_F(BothScannersTest, ReadEveryShippedAndFixtureFileAlike) {
  int files = 0;
  for (const char* root : {"shipped", "fixtures"}) {
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path() / root)) {
      if (entry.path().extension() != ".xml") continue;
      ExpectReadAlike(entry.path().string(), dir_.dir() + root, testsupport::ReadFile(entry.path().string()));
      ++files;
    }
  }
  EXPECT_GT(files, 25);
}

TEST_F(BothScannersTest, ReadBrokenFilesAlike) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" id=\"1\" name=\"T\">\n";
  const std::string ddl =
      "<DDL type=\"base\"><FIELD name=\"Id\" shortName=\"gid\" type=\"varchar\"/>"
      "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL>\n";
  const std::string rows = "<DATA><ROW><gid>A</gid></ROW>\n<ROW><gid>B</gid></ROW></DATA>\n";
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<ROW type=\"parent\">\n";  // rows may hold rows
  // More references to predefined entities than the bound on entity
  // expansions, which they do not count against.
  std::string ampersands;
  for (int i = 0; i < 10001; ++i) ampersands += "&amp;";
  const std::string cases[] = {
      head + ddl + rows + "</TABLE>\n",
      head + ddl + "<DATA><ROW><gid>A</ROW></DATA></TABLE>\n",                     // not well formed
      head + "<DDL type=\"base\"><FIELD shortName=\"gid\" colour=\"red\"/></DDL></TABLE>",  // grammar
      head + ddl + "<DATA><ROW><gid>&x;</gid></ROW></DATA></TABLE>",             // undeclared entity
      head + ddl + "<DATA><ROW><gid>&#0;</gid></ROW></DATA></TABLE>",            // bad reference
      head + ddl + "<DATA><ROW><gid>A\xC3</gid></ROW></DATA></TABLE>",           // bad UTF-8
      head + ddl + "<DATA><ROW><gid><![CDATA[<x>]]></gid></ROW></DATA></TABLE>",  // a section
      head + ddl + "<DATA><ROW><gid>A</gid></ROW></DATA></TABLE><TABLE/>",       // two roots
      head + ddl + "<DATA><ROW><gid>A</gid></ROW></DATA></TABLE><!DOCTYPE TABLE>",
      head + ddl + rows + "</TABLE>text after the root",
      head.substr(0, head.size() - 2) + "/>text after an empty root",
      head + ddl + "<DATA><ROW><gid>" + ampersands + "</gid></ROW></DATA></TABLE>",  // many &amp;
      head + ddl + "<DATA>" + deep,  // nested beyond the limit
      head + ddl + rows,             // unfinished
      "<?xml version=\"1.0\"?>\n<TABLE name=\"T\"><DDL type=\"base\"/></TABLE>",  // names no grammar
      "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"../../Menu.xsd\" name=\"T\"/>",  // another kind's grammar
      "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"../../Missing.xsd\" name=\"T\"/>",
      head + ddl + rows + "</TABLE>" + std::string(9000, '\n'),
  };
  const std::string path = dir_.dir() + "fixtures/W_W/common/Broken.xml";
  for (const std::string& xml : cases) ExpectReadAlike(path, dir_.dir() + "fixtures", xml);
  // Files around the size of the first bytes read ahead (4 KiB), with the
  // comment ExpectReadAlike adds.
  const std::string table = head + ddl + rows + "</TABLE>";
  const size_t comment = std::string_view("<!-- e -->").size();
  for (size_t size : {4095, 4096, 4097})
    ExpectReadAlike(path, dir_.dir() + "fixtures", table + std::string(size - table.size() - comment, ' '));
}

// Files with instance types or nils keep the general scanner's messages: on a
// root whose grammar is not read yet, and after a nil mark.
TEST_F(BothScannersTest, InstanceTypesAndNilsKeepTheirMessages) {
  const std::string root = "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";
  const struct {
    std::string xml;
    std::string message;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n" + root + "xsi:type=\"varchar\" name=\"T\"/>\n",
       "{4 no declaration found for element 'TABLE' 2:"},
      {"<?xml version=\"1.0\"?>\n" + root +
           "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" id=\"1\" name=\"T\"><DATA>"
           "<FIELD xsi:nil=\"true\"/><ROW><FIELD xsi:type=\"Field\"/><gid>x</gid></ROW></DATA></TABLE>\n",
       "{4 no character data is allowed by content model 2:"},
  };
  const std::string path = dir_.dir() + "fixtures/W_W/common/Typed.xml";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    WriteFile(path, c.xml);
    CGrammarCache grammars;
    const std::string read = Parse(path, dir_.dir() + "fixtures", CatalogFileKind::kTable, &grammars);
    EXPECT_NE(read.find(c.message), std::string::npos) << read;
  }
}

// A file too large to be read ahead is read as it comes, whole.
TEST_F(BothScannersTest, AFileBeyondTheReadAheadIsReadWhole) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" id=\"1\" name=\"T\">\n"
      "<DDL type=\"base\"><FIELD name=\"Id\" shortName=\"gid\" type=\"varchar\"/>"
      "<KEY name=\"pk\" keyField=\"gid\" priority=\"primary\"/></DDL>\n<DATA>\n";
  const std::string filler(400, 'x');
  int rows = 0;
  while (xml.size() <= (size_t{16} << 20)) {
    xml += "<ROW><gid>" + std::to_string(rows++) + filler + "</gid></ROW>\n";
  }
  xml += "</DATA></TABLE>\n";
  const std::string path = dir_.dir() + "fixtures/W_W/common/Large.xml";
  WriteFile(path, xml);
  const std::string read = Parse(path, dir_.dir() + "fixtures", CatalogFileKind::kTable, nullptr);
  EXPECT_TRUE(read.ends_with("{result 0  0:0}")) << read.substr(read.size() - 300);
  EXPECT_EQ(read.find("\n{"), read.rfind("\n{result"));  // no message
  size_t ends = 0;
  for (size_t at = read.find("</ROW>"); at != std::string::npos; at = read.find("</ROW>", at + 1)) ++ends;
  EXPECT_EQ(ends, static_cast<size_t>(rows));
  EXPECT_NE(read.find("<gid>" + std::to_string(rows - 1) + filler + "</gid>"), std::string::npos);
}

TEST_F(BothScannersTest, EveryDocumentTypeIsRefusedWhereverThePrologPutsIt) {
  const std::string root =
      "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"../../CatalogTable.xsd\" name=\"T\"/>";
  const std::string doctype = "<!DOCTYPE TABLE [<!ENTITY x 'y'>]>";
  const std::string cases[] = {
      doctype + root,
      "\n " + doctype + root,
      "\xEF\xBB\xBF" + doctype + root,
      "<?xml version=\"1.0\"?>" + doctype + root,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- \xE9 -->" + doctype + root,
      "<?xml version=\"1.0\"?><!-- a -->\n<?pi x?>" + doctype + root,
      "<?xml version=\"1.0\"?><!-- " + std::string(5000, 'x') + " -->" + doctype + root,
      "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + doctype + root,
      // "<!-->" and "<!--->" open a comment that goes on; a quoted value may
      // hold "?>" or "encoding", and UTF-7 spells "-->" in letters.
      "<!--><a-->" + doctype + root,
      "<!---><a-->" + doctype + root,
      "<?xml version=\"1.?><a\"?>" + doctype + root,
      "<?xml version=\"1. encoding='UTF-8'\" encoding=\"UTF-7\"?><!-- +AC0ALQA+-" + doctype + "<!-- -->" + root,
  };
  const std::string path = dir_.dir() + "fixtures/W_W/common/Typed.xml";
  for (const std::string& xml : cases) {
    SCOPED_TRACE(xml.substr(0, 80));
    WriteFile(path, xml);
    CGrammarCache grammars;
    const std::string read = Parse(path, dir_.dir() + "fixtures", CatalogFileKind::kTable, &grammars);
    EXPECT_NE(read.find("{refused 0 document type declarations are not accepted. File " + path + "}"),
              std::string::npos)
        << read;
  }
  // The same, in UTF-16 with its byte order mark.
  std::u16string wide = u"\xFEFF";
  for (char c : doctype + root) wide += static_cast<char16_t>(c);
  WriteFile(path, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  const std::string read = Parse(path, dir_.dir() + "fixtures", CatalogFileKind::kTable, nullptr);
  EXPECT_NE(read.find("document type declarations are not accepted"), std::string::npos) << read;
}

}  // namespace
