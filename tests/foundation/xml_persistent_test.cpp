// The XML persistence base and its load report, through a small document class
// with its own schema (fixtures/xml): merging of load-error kinds and the one
// message per failed load; version texts and line-break markers; loading valid,
// invalid, hostile and partly unreadable files (status, kind, log lines, no
// crash); saving (indented CR LF output, failures that leave the old file
// intact and report 0x10000006); preserved elements put back unchanged,
// including non-ASCII text; the element helpers' failure paths; and the schema
// choice of the two real formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include "null_doc_services.h"
#include "test_document.h"
#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "foundation/xml_persist_elements.h"
#include "foundation/xml_persistent.h"
#include "platform/atomic_file.h"
#include "test_support.h"

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

// The trailing slash matters: folder and file name are joined by plain concatenation, both here
// (kAppDir + "valid.xml") and in the schema paths, where "APP\\" leads to
// "APP\\Settings\\topver30.xsd".
const std::string kAppDir = std::string(TOVRIN_FIXTURES) + "/xml/";

// The document's message functions, with a few texts of its own.
class CDocDouble : public testsupport::CNullDocServices {
 public:
  // One recorded message box. isKey tells whether text is a message key still to be looked up or
  // the finished text.
  struct Box {
    std::string text;
    bool isKey;
  };
  // Message templates by key. Each has one %s, which takes the file name, and the prefixes differ
  // so that a test can tell from the shown text which error kind was reported. Tests may erase
  // entries to imitate a missing message.
  std::map<std::string, std::string> texts = {
      {"EXC_MSG_ERROR_TOVRIN_VERSION", "version: %s"},
      {"EXC_MSG_ERROR_NO_DATA_RECOVERED", "no data: %s"},
      {"EXC_MSG_ERROR_COMP_NOT_FOUND", "components: %s"},
      {"EXC_MSG_ERROR_CONN_NOT_FOUND", "connections: %s"},
      {"EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND", "components and connections: %s"},
  };
  // The boxes in the order they were requested. Nothing empties this by itself, so a test that
  // loops over cases with one shared double has to clear it between them.
  std::vector<Box> boxes;

  // Puts the template in front of the parameters, because CMessageList::FormatText takes the
  // template as the first entry of the list. With the key EXC_MSG_ERROR_COMP_NOT_FOUND and
  // {"a.top"} it formats {"components: %s", "a.top"} to "components: a.top". An unknown key still
  // fills text with the default text, and only the false result tells the two apart.
  bool FormatMessageText(const std::string& key, std::vector<std::string> params,
                         std::string& text) override {
    const auto it = texts.find(key);
    if (it == texts.end()) {
      text = CMessageList::kDefaultText;
      return false;
    }
    params.insert(params.begin(), it->second);
    return CMessageList::FormatText(params, text);
  }
  // Records the request instead of showing anything, so the tests can count the boxes and read
  // their text.
  void ShowErrorMessage(const std::string& text, bool isKey) override {
    boxes.push_back({text, isKey});
  }

};

// The shared test document on the schema of the fixtures.
class CTestDocument : public testsupport::CTestDocument {
 public:
  // The defaults select the fixtures' folder and schema table; the schema choice test passes its
  // own for both. The span does not own its entries, so a table given here has to be one that
  // stays alive, as the constant tables do.
  CTestDocument(IDocServices* doc, CLogFile* log, int version, CPreservedElements* preserved,
                std::string appDir = kAppDir,
                std::span<const foundation::SchemaVersion> schemas = testsupport::kTestSchemas)
      : testsupport::CTestDocument(doc, log, version, preserved, std::move(appDir), schemas) {}
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, log,
// box list and store. Members are destroyed in reverse order: the log goes before tmp, the folder
// object whose path it was opened with.
struct XmlFixture : ::testing::Test {
  testsupport::TempDir tmp;
  std::unique_ptr<CLogFile> log;
  CDocDouble doc;
  CPreservedElements preserved;

  // The log is made here and not in an initializer because its path needs the temporary folder.
  // The debug level is set so that the tests can look for the logged lines in the file.
  void SetUp() override {
    log = std::make_unique<CLogFile>(tmp.dir() + "test.log", false);
    log->SetLevel(CLogFile::kDebug);
  }
  // Documents made here share the fixture's message double, log and store of preserved elements.
  // What one document keeps while loading is therefore there for the next one to save. The error
  // flag and the error kind belong to the single document, which is why most cases make a new one.
  std::unique_ptr<CTestDocument> Make(int version = 1) {
    return std::make_unique<CTestDocument>(&doc, log.get(), version, &preserved);
  }
  // Reads the log from its start, so the text includes the lines of all documents used earlier in
  // the same test.
  std::string LogText() const { return testsupport::ReadFile(tmp.dir() + "test.log"); }
  static std::string Document(const std::string& body) {
    return "<?xml version='1.0' encoding='UTF-8'?>\n<TOVRIN_FILE FILE_SYSTEM_VERSION='1'>" + body +
           "</TOVRIN_FILE>\n";
  }
};

// ---------------------------------------------------------------------------
// Load report

TEST(LoadReportKinds, MergeTable) {
  // Kinds 3 and 4 are the only ones that combine: together they give 5, in either order, and 5
  // then absorbs a further 3 or 4. In all other pairs the later kind replaces the earlier, so 5
  // then 1 gives 1 and 1 then 3 gives 3.
  const struct {
    const char* name;
    std::vector<int> kinds;
    int expected;
  } cases[] = {
      {"3 then 4", {3, 4}, 5},
      {"4 then 3", {4, 3}, 5},
      {"5 then 3 stays 5", {5, 3}, 5},
      {"5 then 4 stays 5", {5, 4}, 5},
      {"5 then 1 replaces", {5, 1}, 1},
      {"3 twice stays 3", {3, 3}, 3},
      {"1 then 3 replaces", {1, 3}, 3},
      {"3 then 2 replaces", {3, 2}, 2},
      {"2 then 4 replaces", {2, 4}, 4},
      {"nothing", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDocDouble doc;
    // A null log and a null store are enough here, since only the report functions are used and no
    // file is loaded or saved.
    CTestDocument report(&doc, nullptr, 1, nullptr);
    for (int kind : c.kinds) report.SetErrorKind(kind);
    EXPECT_EQ(report.GetErrorKind(), c.expected);
  }
}

// Each kind selects one message key, and the file name is put into its template. The path contains
// a blank to show that it reaches the box whole.
TEST(LoadReportKinds, OneErrorBoxWithTheKindsTextAndTheFileName) {
  const struct {
    int kind;
    const char* shown;
  } cases[] = {
      {1, "version: /x/a b.top"},
      {2, "no data: /x/a b.top"},
      {3, "components: /x/a b.top"},
      {4, "connections: /x/a b.top"},
      {5, "components and connections: /x/a b.top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CDocDouble doc;
    CTestDocument report(&doc, nullptr, 1, nullptr);
    report.SetErrorKind(c.kind);
    report.ReportLoadError("/x/a b.top");
    ASSERT_EQ(doc.boxes.size(), 1u);
    EXPECT_EQ(doc.boxes[0].text, c.shown);
    EXPECT_FALSE(doc.boxes[0].isKey) << "the text itself is shown, not a key";
    // The kind is kept: a second report shows the same again.
    report.ReportLoadError("/x/a b.top");
    EXPECT_EQ(doc.boxes.size(), 2u);
  }
}

// Two different ways to have no text. A document with no kind, or with a kind that maps to no
// message, shows no box at all. A known kind whose message is missing still shows one box, with
// the default text, so a failed load is not passed over in silence.
TEST(LoadReportKinds, NothingShownWithoutAKindAndDefaultTextForAMissingKey) {
  CDocDouble doc;
  {
    CTestDocument report(&doc, nullptr, 1, nullptr);
    report.ReportLoadError("a.top");
    report.SetErrorKind(42);  // no message belongs to it
    report.ReportLoadError("a.top");
    EXPECT_TRUE(doc.boxes.empty());
  }
  doc.texts.erase("EXC_MSG_ERROR_COMP_NOT_FOUND");
  // A new document, so that kind 42 set on the one above has no part in the result.
  CTestDocument report(&doc, nullptr, 1, nullptr);
  report.SetErrorKind(3);
  report.ReportLoadError("a.top");
  ASSERT_EQ(doc.boxes.size(), 1u);
  EXPECT_EQ(doc.boxes[0].text, CMessageList::kDefaultText);
}

// ---------------------------------------------------------------------------
// Texts

TEST(XmlTexts, ParseVersion) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"3.1.0.5", 3105}, {"3.1", 31}, {"3.1.5", 315}, {"112", 112}, {"", 0},
      {"x3", 0},         {".", 0},    {"3.1x2", 31},  {"30", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IXMLPersistent::ParseVersion(c.text), c.expected);
  }
}

TEST(XmlTexts, LineBreakMarkers) {
  // Only the pair CR LF becomes a marker, which is six printable characters: a tilde, the letters
  // of \r\n written out with their backslashes, and a tilde. In "\r\r\n\n" the first CR is
  // followed by another CR and stays, the pair in the middle is replaced, and the last LF stays
  // alone.
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a\r\nb", "a~\\r\\n~b"},
      {"\r\n\r\n", "~\\r\\n~~\\r\\n~"},
      {"lone\nLF and lone\rCR", "lone\nLF and lone\rCR"},
      {"\r\r\n\n", "\r~\\r\\n~\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IXMLPersistent::EncodeLineBreaks(c.text), c.encoded);
    // Decoding has to give back the exact input, including lone CR and LF characters, or texts
    // would change with each save and load.
    EXPECT_EQ(IXMLPersistent::DecodeLineBreaks(c.encoded), c.text);
  }
  // A marker already in a text is decoded too: it cannot be told apart.
  EXPECT_EQ(IXMLPersistent::DecodeLineBreaks("x~\\r\\n~\n"), "x\r\n\n");
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(XmlFixture, ValidDocumentLoads) {
  // The fixture file holds one of everything the test document reads, so this checks the whole
  // path: schema check, version, comments with a decoded line break, components, and a connection
  // whose ends are both found.
  auto file = Make();
  EXPECT_EQ(file->Load(kAppDir + "valid.xml"), status::kLoaded);
  EXPECT_EQ(file->GetErrorKind(), 0);
  EXPECT_FALSE(file->HasError());
  EXPECT_EQ(file->GetFileVersion(), 1);
  EXPECT_EQ(file->comments, "first line\r\nsecond line");
  EXPECT_EQ(file->components, (std::vector<std::string>{"rack", "server"}));
  ASSERT_EQ(file->connections.size(), 1u);
  // With kind 0 the report shows nothing, so a caller may call it after every load without first
  // checking the result.
  file->ReportLoadError("valid.xml");
  EXPECT_TRUE(doc.boxes.empty());
  EXPECT_EQ(LogText().find("IXMLPersistent"), std::string::npos) << LogText();
}

// A file that breaks the schema fails as a whole: status, kind and the missing DOM document agree,
// and the class's own reading step leaves nothing behind.
TEST_F(XmlFixture, SchemaInvalidDocumentIsRefusedWithTheVersionMessage) {
  const std::string path = kAppDir + "invalid.xml";
  auto file = Make();
  EXPECT_EQ(file->Load(path), status::kNotParsed);
  EXPECT_EQ(file->GetErrorKind(), IXMLLoadReport::kWrongVersion);
  EXPECT_EQ(file->GetXmlDocument(), nullptr);
  EXPECT_TRUE(file->components.empty()) << "nothing is read from an invalid file";
  const std::string text = LogText();
  EXPECT_NE(text.find("Error: IXMLPersistent "), std::string::npos) << text;
  // Two lines are expected in the log: the validator's error with its position in the file, then
  // the fatal line that names the file. The position is what lets a user find the faulty element.
  EXPECT_NE(text.find(", line=3, column="), std::string::npos) << text;
  EXPECT_NE(text.find("Fatal Error: IXMLPersistent::Parse. Couldn't parse file [" + path + "]"),
            std::string::npos)
      << text;
  file->ReportLoadError(path);
  ASSERT_EQ(doc.boxes.size(), 1u);
  EXPECT_EQ(doc.boxes[0].text, "version: " + path);
}

// Input that cannot be opened, is not well-formed or has the wrong root ends in the same status
// and kind. The user therefore gets the version message for all of them, and the log line with the
// path tells which file it was.
TEST_F(XmlFixture, BadInputIsRefusedWithoutCrash) {
  const struct {
    const char* name;
    const char* content;  // null: the file is not written
    const char* path;     // relative to the temporary folder
  } cases[] = {
      {"not XML", "this is plain text, not a document", "a.top"},
      {"truncated", "<TOVRIN_FILE FILE_SYSTEM_VERSION='1'><COMPONENT GID='rack'/>", "a.top"},
      {"wrong root", "<LINKAGE_FILE FILE_SYSTEM_VERSION='1'/>", "a.top"},
      {"empty file", "", "a.top"},
      {"missing file", nullptr, "none.top"},
      {"folder that does not exist", nullptr, "no/such/folder/a.top"},
      {"binary bytes", "\x01\x02\xff\xfe<", "a.top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote, so a case never reads an older file. Removing a file
    // that does not exist is no error for std::filesystem::remove.
    std::filesystem::remove(tmp.path() / "a.top");
    if (c.content != nullptr) tmp.Write("a.top", c.content);
    const std::string path = tmp.dir() + c.path;
    auto file = Make();
    EXPECT_EQ(file->Load(path), status::kNotParsed);
    EXPECT_EQ(file->GetErrorKind(), IXMLLoadReport::kWrongVersion);
    EXPECT_EQ(file->GetXmlDocument(), nullptr);
    EXPECT_NE(LogText().find("IXMLPersistent::Parse. Couldn't parse file [" + path + "]"),
              std::string::npos);
  }
}

TEST_F(XmlFixture, UnknownVersionIsNotParsed) {
  // The schema table has no entry for version 7. The lookup fails before the parser is started, so
  // a perfectly good file is refused and the log holds no parse failure.
  auto file = Make(7);
  EXPECT_EQ(file->Load(kAppDir + "valid.xml"), status::kNotParsed);
  EXPECT_EQ(file->GetErrorKind(), IXMLLoadReport::kWrongVersion);
  EXPECT_TRUE(file->HasError());
  EXPECT_TRUE(file->components.empty());
  EXPECT_EQ(LogText().find("Couldn't parse file"), std::string::npos) << "nothing was parsed";
  file->ReportLoadError("valid.xml");
  ASSERT_EQ(doc.boxes.size(), 1u);
  EXPECT_EQ(doc.boxes[0].text, "version: valid.xml");
}

TEST_F(XmlFixture, HostileDocumentsAreRefused) {
  // Write returns the full path of the new file, which the external entity below uses in its file
  // URL. If the entity were resolved, this content would turn up in the COMMENTS attribute or in a
  // logged message.
  const std::string secret = tmp.Write("secret.txt", "SECRET-CONTENT");
  // A schema that would accept anything, named by the document itself.
  tmp.Write("lax.xsd",
            "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='TOVRIN_FILE'>"
            "<xs:complexType><xs:sequence><xs:any processContents='skip' minOccurs='0' "
            "maxOccurs='unbounded'/></xs:sequence><xs:anyAttribute processContents='skip'/>"
            "</xs:complexType></xs:element></xs:schema>");
  // The first three cases all carry a document type, even the first with nothing in it. The
  // entities are small: a is 10 characters, b is 8 times a, c is 8 times b, so &c; would give 640.
  // The last case has no document type but names its own schema; FOREIGN would pass under lax.xsd,
  // so its refusal shows that the hint is not followed.
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"document type", "<!DOCTYPE TOVRIN_FILE><TOVRIN_FILE FILE_SYSTEM_VERSION='1'/>"},
      {"external entity",
       "<!DOCTYPE TOVRIN_FILE [<!ENTITY x SYSTEM 'file://" + secret +
           "'>]><TOVRIN_FILE FILE_SYSTEM_VERSION='1'><COMMENTS V='&x;'/></TOVRIN_FILE>"},
      {"entity expansion",
       "<!DOCTYPE TOVRIN_FILE [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
       "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]><TOVRIN_FILE FILE_SYSTEM_VERSION='1'>"
       "<COMMENTS V='&c;'/></TOVRIN_FILE>"},
      {"own schema hint",
       "<TOVRIN_FILE xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
       "xsi:noNamespaceSchemaLocation='" +
           tmp.dir() + "lax.xsd' FILE_SYSTEM_VERSION='1'><FOREIGN/></TOVRIN_FILE>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.Write("hostile.top", c.content);
    auto file = Make();
    EXPECT_EQ(file->Load(path), status::kNotParsed);
    EXPECT_EQ(file->GetErrorKind(), IXMLLoadReport::kWrongVersion);
    EXPECT_TRUE(file->comments.empty());
  }
  // Checked once after the loop, since the log holds the lines of all cases. Parser messages may
  // quote input, so the log is looked at as well as the document.
  EXPECT_EQ(LogText().find("SECRET-CONTENT"), std::string::npos);
}

TEST_F(XmlFixture, ForeignBlockAtTheNestingLimitRoundTripsAndADeeperOneIsRefused) {
  // The root and the block take two levels; the block's content fills the rest.
  const std::string atLimit =
      testsupport::NestedElements(foundation::kMaxXmlNestingDepth - 2, "PART", "x");
  // The limit of 256 counts from the root: TOVRIN_FILE is level 1, OTHER_TOOL is level 2, and 254
  // nested PART elements reach level 256 exactly. This must load, be kept as text, save and load
  // again.
  auto imported = Make();
  ASSERT_EQ(imported->Load(tmp.Write("deep.top", Document("<OTHER_TOOL>" + atLimit + "</OTHER_TOOL>"))),
            status::kLoaded);
  EXPECT_EQ(preserved.Get("OTHER_TOOL"), "<OTHER_TOOL>" + atLimit + "</OTHER_TOOL>");
  auto exported = Make();
  const std::string saved = tmp.dir() + "saved.top";
  ASSERT_EQ(exported->SaveFile(saved), status::kSaved);
  // The second load fills a store of its own. With the shared one it would overwrite the text it
  // is to be compared with.
  CPreservedElements again;
  CTestDocument reread(&doc, log.get(), 1, &again);
  ASSERT_EQ(reread.Load(saved), status::kLoaded);
  EXPECT_EQ(again.Get("OTHER_TOOL"), preserved.Get("OTHER_TOOL"));

  // One level more, and a depth that once overflowed the stack.
  for (const std::size_t depth : {foundation::kMaxXmlNestingDepth - 1, std::size_t{200000}}) {
    SCOPED_TRACE(depth);
    const std::string path = tmp.Write(
        "deeper.top",
        Document("<OTHER_TOOL>" + testsupport::NestedElements(depth, "PART") + "</OTHER_TOOL>"));
    auto file = Make();
    EXPECT_EQ(file->Load(path), status::kNotParsed);
    EXPECT_EQ(file->GetErrorKind(), IXMLLoadReport::kWrongVersion);
    foundation::XmlDocument d = foundation::CreateXmlDocument("P");
    // A second document is needed because the failed load has set the flag on the first, and with
    // the flag set ImportElementFromBuffer returns null without trying.
    auto buffer = Make();
    // The buffered text has no root and block around it, so two levels are added to reach the same
    // depth: 255 + 2 gives 257, one above the limit.
    EXPECT_EQ(buffer->ImportElementFromBuffer(d.get(), testsupport::NestedElements(depth + 2, "A")),
              nullptr);
    EXPECT_TRUE(buffer->HasError());
  }
  const std::string text = LogText();
  // The element name tells the two paths apart: PART comes from loading a file, A from importing a
  // buffered text. Both have to enforce the limit.
  EXPECT_NE(text.find("Fatal Error: IXMLPersistent element <PART> is nested deeper than 256 levels"),
            std::string::npos);
  EXPECT_NE(text.find("Fatal Error: IXMLPersistent element <A> is nested deeper than 256 levels"),
            std::string::npos);
}

TEST_F(XmlFixture, MissingComponentsAndConnectionsAreReported) {
  // Missing parts do not stop the load: the status differs from a clean load, and the kind says
  // what was missing. In the last case the absent component sets kind 3, then the connection that
  // refers to it sets kind 4, and the two merge to 5.
  const struct {
    const char* name;
    std::string body;
    int kind;
    const char* shown;
  } cases[] = {
      {"components", "<COMPONENT GID='rack'/><COMPONENT GID='missing-1'/>", 3, "components: "},
      {"connections", "<COMPONENT GID='rack'/><CONNECTION FROM='rack' TO='gone'/>", 4,
       "connections: "},
      {"both",
       "<COMPONENT GID='missing-1'/><COMPONENT GID='rack'/><CONNECTION FROM='rack' "
       "TO='missing-1'/>",
       5, "components and connections: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The double is shared by all cases of the fixture, and the size check below expects one box
    // for each case.
    doc.boxes.clear();
    const std::string path = tmp.Write("partly.top", Document(c.body));
    auto file = Make();
    EXPECT_EQ(file->Load(path), status::kLoadedWithMissing);
    EXPECT_EQ(file->GetErrorKind(), c.kind);
    EXPECT_EQ(file->components, std::vector<std::string>{"rack"}) << "what was found is kept";
    file->ReportLoadError(path);
    ASSERT_EQ(doc.boxes.size(), 1u);
    EXPECT_EQ(doc.boxes[0].text, c.shown + path);
  }
}

TEST_F(XmlFixture, MissingAttributeReadsEmptyAndIsLogged) {
  const std::string path = tmp.Write("a.top", Document("<COMMENTS/>"));
  auto file = Make();
  EXPECT_EQ(file->Load(path), status::kLoaded) << "a missing attribute is no load error";
  EXPECT_EQ(file->comments, "");
  const std::string logged = "Error: IXMLPersistent::LoadAttribute. Couldn't get attribute [V]";
  EXPECT_NE(LogText().find(logged), std::string::npos);
  // An attribute that is present but empty is not logged.
  const std::string present = tmp.Write("b.top", Document("<COMMENTS V=''/>"));
  EXPECT_EQ(Make()->Load(present), status::kLoaded);
  const std::string text = LogText();
  // The first and the last occurrence are the same place only if the message is in the log exactly
  // once. That one comes from the missing attribute above, so the empty attribute added none.
  EXPECT_EQ(text.find(logged), text.rfind(logged)) << text;
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(XmlFixture, SavedFileIsIndentedWithCrLfAndLoadsBack) {
  // Saves a document with a line break in its comments, then checks the bytes and reads them back.
  // The byte checks fix the layout of the file; the reload shows that the layout does not alter
  // the data.
  auto file = Make();
  file->comments = "line 1\r\nline 2";
  file->components = {"rack", "server"};
  file->connections = {{"server", "rack"}};
  const std::string path = tmp.dir() + "saved.top";
  ASSERT_EQ(file->SaveFile(path), status::kSaved);

  const std::string bytes = testsupport::ReadFile(path);
  ASSERT_FALSE(bytes.empty());
  // rfind with start position 0 can match only at the beginning, so this is a test for the prefix.
  // It returns npos, not 0, if the text starts differently.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << bytes;
  // Visits each LF and requires a CR right before it. The check of at > 0 comes first so that an
  // LF at the very start does not index before the string.
  for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line not ending in CR LF at " << at;
  // Version 1 is written as "0.1". By the rule of ParseVersion the digits 0 and 1 join to 1 again.
  EXPECT_NE(bytes.find("\r\n<TOVRIN_FILE FILE_SYSTEM_VERSION=\"0.1\">\r\n"), std::string::npos);
  // The line break is written as a marker, so the attribute stays on one line. XML parsers turn a
  // literal line break inside an attribute value into a blank, which would lose it on the next
  // load.
  EXPECT_NE(bytes.find("\r\n  <COMMENTS V=\"line 1~\\r\\n~line 2\"/>\r\n"), std::string::npos)
      << bytes;
  // The store is empty here, so the default creator is written. ForeignBlockIsPutBackUnchanged
  // covers the case with a kept one.
  EXPECT_NE(bytes.find("\r\n  <CREATED_BY V=\"VJ\"/>\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\n  <COMPONENT GID=\"server\"/>\r\n"), std::string::npos);

  auto back = Make();
  ASSERT_EQ(back->Load(path), status::kLoaded);
  EXPECT_EQ(back->comments, file->comments);
  EXPECT_EQ(back->components, file->components);
  EXPECT_EQ(back->connections, file->connections);
}

TEST_F(XmlFixture, SaveIntoAMissingFolderFails) {
  // Saving does not create folders. The failure is reported by the status and by a fatal log line
  // with the path.
  const std::string path = tmp.dir() + "no/such/folder/a.top";
  auto file = Make();
  EXPECT_EQ(file->SaveFile(path), status::kSaveFailed);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(LogText().find("Fatal Error: IXMLPersistent::SaveFile. Couldn't save file [" + path +
                           "]"),
            std::string::npos);
}

TEST_F(XmlFixture, FailedWriteLeavesTheOldFileUnchanged) {
  const std::string path = tmp.Write("a.top", "old contents");
  platform::FailAtomicWritesAfterForTesting(40);  // as a disk that fills up mid-write
  auto file = Make();
  file->components = {"rack"};
  const int result = file->SaveFile(path);
  // Switched off directly after the save, before any check, so that the log and later tests are
  // not affected by the simulated failure.
  platform::FailAtomicWritesAfterForTesting(-1);
  EXPECT_EQ(result, status::kSaveFailed);
  EXPECT_EQ(testsupport::ReadFile(path), "old contents");
  // The distance from a directory iterator to the default one, which is the end, is the number of
  // entries. A temporary file left behind by the failed write would make it 3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()),
                          std::filesystem::directory_iterator()),
            2)
      << "only the old file and the log remain";
}

TEST_F(XmlFixture, DocumentThatCannotBeBuiltWritesNothing) {
  // Each case breaks the document at a different stage: in the class's own Write, at an element,
  // and at the root. A blank and an angle bracket are not allowed in XML names, so the DOM refuses
  // to create such elements.
  const struct {
    const char* name;
    void (*spoil)(CTestDocument&);
  } cases[] = {
      {"Write reports failure", [](CTestDocument& d) { d.failWrite = true; }},
      {"an element name that is no XML name", [](CTestDocument& d) { d.extraElement = "A B"; }},
      {"a root name that is no XML name", [](CTestDocument& d) { d.rootName = "<root>"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.Write("a.top", "old contents");
    auto file = Make();
    c.spoil(*file);
    EXPECT_EQ(file->SaveFile(path), status::kSaveFailed);
    EXPECT_EQ(testsupport::ReadFile(path), "old contents");
    // The second call is made without any new fault. A document whose build once failed is
    // incomplete, and the flag that is never reset keeps it from being written later.
    EXPECT_EQ(file->SaveFile(path), status::kSaveFailed) << "the flag stays set";
  }
}

// ---------------------------------------------------------------------------
// Preserved elements

TEST_F(XmlFixture, ForeignBlockIsPutBackUnchanged) {
  auto imported = Make();
  ASSERT_EQ(imported->Load(kAppDir + "valid.xml"), status::kLoaded);
  // The block that the document class does not know is kept as text in the store under its element
  // name. Attribute values and content outside ASCII have to come through as UTF-8.
  const std::string kept = preserved.Get("OTHER_TOOL");
  EXPECT_EQ(kept.rfind("<OTHER_TOOL SITE=\"Köln\">", 0), 0u) << kept;
  EXPECT_NE(kept.find("<PART NO=\"42\">Größe: 19″ — ½ U</PART>"), std::string::npos) << kept;
  EXPECT_TRUE(kept.ends_with("</OTHER_TOOL>")) << kept;
  EXPECT_FALSE(preserved.Contains("CREATED_BY"));

  // A creator kept from an earlier import replaces the default one.
  preserved.Set("CREATED_BY", "<CREATED_BY V=\"Other Tool 2.0\"/>");
  auto exported = Make();
  const std::string path = tmp.dir() + "export.top";
  ASSERT_EQ(exported->SaveFile(path), status::kSaved);
  const std::string bytes = testsupport::ReadFile(path);
  EXPECT_NE(bytes.find("<CREATED_BY V=\"Other Tool 2.0\"/>"), std::string::npos) << bytes;
  // The kept creator takes the place of the default one; both in the file would mean two
  // CREATED_BY elements.
  EXPECT_EQ(bytes.find("\"VJ\""), std::string::npos);

  CPreservedElements again;
  CTestDocument reread(&doc, log.get(), 1, &again);
  ASSERT_EQ(reread.Load(path), status::kLoaded);
  EXPECT_EQ(again.Get("OTHER_TOOL"), kept) << "the block survives a second round";
}

TEST_F(XmlFixture, ForeignBlockWithMixedContentKeepsItsText) {
  // Found by fuzzing: indenting the saved file put line breaks and blanks into
  // the text beside the inner elements, a little more on every round.
  const std::string block =
      "<OTHER_TOOL><PART NO=\"1\">before <B>bold</B> after<![CDATA[ <raw> ]]></PART>"
      "<PART NO=\"2\"/></OTHER_TOOL>";
  auto imported = Make();
  ASSERT_EQ(imported->Load(tmp.Write("mixed.top", Document(block))), status::kLoaded);
  // An exact comparison: the blanks around the inner element and the CDATA section have to be kept
  // as written, not turned into escaped text. The rest of the test relies on this as its starting
  // point.
  ASSERT_EQ(preserved.Get("OTHER_TOOL"), block);
  const std::string path = tmp.dir() + "mixed-saved.top";
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Make()->SaveFile(path), status::kSaved);
    CPreservedElements again;
    CTestDocument reread(&doc, log.get(), 1, &again);
    ASSERT_EQ(reread.Load(path), status::kLoaded);
    EXPECT_EQ(again.Get("OTHER_TOOL"), preserved.Get("OTHER_TOOL"));
  }
}

TEST_F(XmlFixture, RestoreWithNothingKept) {
  // The three restore functions differ only in what they create when the store has no text for the
  // name: a bare element, one with the value in V, or one with a named attribute. With create
  // false the parent stays untouched.
  const struct {
    const char* name;
    int variant;  // 0 plain, 1 value, 2 attribute
    bool create;
    const char* expected;  // the parent's text afterwards
  } cases[] = {
      {"plain, created", 0, true, "<P><GONE/></P>"},
      {"plain, not created", 0, false, "<P/>"},
      {"value, created", 1, true, "<P><GONE V=\"v1\"/></P>"},
      {"value, not created", 1, false, "<P/>"},
      {"attribute, created", 2, true, "<P><GONE A=\"a1\"/></P>"},
      {"attribute, not created", 2, false, "<P/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = Make();
    foundation::XmlDocument d = foundation::CreateXmlDocument("P");
    DOMElement* parent = d->getDocumentElement();
    DOMElement* out = parent;  // must be overwritten
    // Starts with the value that must not come back, as out does with parent, so a function that
    // leaves either of them unset is noticed.
    bool restored = true;
    if (c.variant == 0) restored = file->RestoreBufferedElement(d.get(), parent, out, "GONE", c.create);
    if (c.variant == 1)
      restored = file->RestoreBufferedValueElement(d.get(), parent, out, "GONE", "v1", c.create);
    if (c.variant == 2)
      restored =
          file->RestoreBufferedAttributeElement(d.get(), parent, out, "GONE", "A", "a1", c.create);
    // The result says whether kept text was used, not whether an element exists: it is false even
    // when a new element was created. Callers who need the element have to look at out.
    EXPECT_FALSE(restored);
    EXPECT_EQ(out != nullptr, c.create);
    EXPECT_EQ(file->ElementToString(parent), c.expected);
    EXPECT_FALSE(file->HasError());
  }
}

TEST_F(XmlFixture, KeptTextIsRestoredAndABrokenOneIsAnError) {
  preserved.Set("KEPT", "<KEPT X=\"é\"><C/></KEPT>");
  preserved.Set("BROKEN", "<BROKEN X=");
  auto file = Make();
  foundation::XmlDocument d = foundation::CreateXmlDocument("P");
  DOMElement* parent = d->getDocumentElement();
  DOMElement* out = nullptr;
  // The kept text wins over the value passed in, so "unused" must not appear in the element.
  EXPECT_TRUE(file->RestoreBufferedValueElement(d.get(), parent, out, "KEPT", "unused", true));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(file->ElementToString(parent), "<P><KEPT X=\"é\"><C/></KEPT></P>");

  // Although create is true, no default element stands in for kept text that cannot be parsed. The
  // flag is set, and a later save would fail instead of silently dropping the block.
  EXPECT_FALSE(file->RestoreBufferedElement(d.get(), parent, out, "BROKEN", true));
  EXPECT_TRUE(file->HasError());
  EXPECT_NE(LogText().find("Fatal Error: IXMLPersistent::ImportElementFromBuffer. Couldn't parse "
                           "element buffered"),
            std::string::npos);
  // Once the flag is set no further import is tried.
  EXPECT_EQ(file->ImportElementFromBuffer(d.get(), "<KEPT/>"), nullptr);
}

TEST_F(XmlFixture, ImportElementFromBuffer) {
  auto file = Make();
  foundation::XmlDocument d = foundation::CreateXmlDocument("P");
  EXPECT_EQ(file->ImportElementFromBuffer(d.get(), ""), nullptr);
  EXPECT_FALSE(file->HasError()) << "an empty text is no error";

  DOMElement* e = file->ImportElementFromBuffer(d.get(), "<A B=\"1\"><C>ü</C></A>");
  ASSERT_NE(e, nullptr);
  // The text is parsed separately, but the result must belong to the target document, because the
  // DOM refuses to append a node owned by another document.
  EXPECT_EQ(e->getOwnerDocument(), d.get());
  EXPECT_EQ(e->getParentNode(), nullptr) << "not attached";
  EXPECT_EQ(file->ElementToString(e), "<A B=\"1\"><C>ü</C></A>");

  auto hostile = Make();
  // Buffered text is held to the same rule as files: a document type is refused even when its
  // entity is internal and harmless.
  EXPECT_EQ(hostile->ImportElementFromBuffer(d.get(), "<!DOCTYPE A [<!ENTITY x 'y'>]><A>&x;</A>"),
            nullptr);
  EXPECT_TRUE(hostile->HasError());
}

TEST_F(XmlFixture, ElementToString) {
  auto file = Make();
  EXPECT_EQ(file->ElementToString(nullptr), "");
  foundation::XmlDocument d = foundation::CreateXmlDocument("ROOT");
  // The value goes into the V attribute. The characters <, & and the double quote have to be
  // escaped there, or the text could not be parsed again when it is restored.
  DOMElement* e = file->CreateValueElement(d->getDocumentElement(), "A", "x < y & \"z\"");
  EXPECT_EQ(file->ElementToString(e), "<A V=\"x &lt; y &amp; &quot;z&quot;\"/>");
  // Only a document node is written with the XML declaration. A kept element must be without one,
  // since it is placed inside another document.
  EXPECT_EQ(file->ElementToString(d.get()).rfind("<?xml", 0), 0u) << "a document has its declaration";
}

// Set on an existing name replaces its text, so three calls leave two entries. Get returns an
// empty text for an unknown name; Contains is the way to ask whether there is an entry.
TEST(PreservedElements, ReplaceAndLookUp) {
  CPreservedElements store;
  EXPECT_EQ(store.Get("A"), "");
  store.Set("A", "<A/>");
  store.Set("B", "<B/>");
  store.Set("A", "<A V=\"2\"/>");
  EXPECT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.Get("A"), "<A V=\"2\"/>");
  EXPECT_TRUE(store.Contains("B"));
  store.Clear();
  EXPECT_FALSE(store.Contains("B"));
}

TEST_F(XmlFixture, BufferElementNeedsANameAndAStore) {
  foundation::XmlDocument d = foundation::CreateXmlDocument("ROOT");
  auto file = Make();
  // An empty name is ignored, as nothing could look the text up later. Without a store both
  // buffering and reading do nothing harmful: the read gives an empty text.
  file->BufferElement(d->getDocumentElement(), "");
  EXPECT_EQ(preserved.Size(), 0u);
  CTestDocument storeless(&doc, log.get(), 1, nullptr);
  storeless.BufferElement(d->getDocumentElement(), "ROOT");
  EXPECT_EQ(storeless.GetBufferedElement("ROOT"), "");
}

// ---------------------------------------------------------------------------
// Element helpers

TEST_F(XmlFixture, GetFirstElementSearchesDescendantsInDocumentOrder) {
  auto file = Make();
  foundation::XmlDocument d = foundation::CreateXmlDocument("ROOT");
  DOMElement* root = d->getDocumentElement();
  DOMElement* a = file->CreateElement(root, "A");
  // This X lies three levels below the root but comes before the other one in document order. A
  // search of the direct children first would return the X with N="2".
  DOMElement* deep = file->CreateAttributeElement(file->CreateElement(a, "B"), "X", "N", "1");
  file->CreateAttributeElement(root, "X", "N", "2");
  EXPECT_EQ(IXMLPersistent::GetFirstElement(root, "X"), deep);
  EXPECT_EQ(IXMLPersistent::GetFirstElement(root, "NONE"), nullptr);
  EXPECT_EQ(IXMLPersistent::GetFirstElement(nullptr, "X"), nullptr);
  EXPECT_EQ(IXMLPersistent::GetFirstElement(root, "ROOT"), nullptr) << "only descendants";
}

TEST_F(XmlFixture, ElementFailuresAreLoggedAndFlagged) {
  foundation::XmlDocument d = foundation::CreateXmlDocument("ROOT");
  foundation::XmlDocument other = foundation::CreateXmlDocument("OTHER");
  DOMElement* root = d->getDocumentElement();
  const struct {
    const char* name;
    // Receives the document under test, the root of d and the root of the other document. The
    // lambdas capture nothing, so they convert to plain function pointers.
    void (*act)(CTestDocument&, DOMElement*, DOMElement*);
    const char* logged;
  } cases[] = {
      {"append a node of another document",
       [](CTestDocument& f, DOMElement* r, DOMElement* o) { f.SaveElement(r, o); },
       "IXMLPersistent::SaveElement. Couldn't save element"},
      {"append an ancestor",
       [](CTestDocument& f, DOMElement* r, DOMElement*) {
         // CHILD is created below the root, so appending the root to it would close a circle. The
         // DOM rejects this, and the failure must end as a log line and a flag, not as an
         // exception that leaves the helper.
         f.SaveElement(f.CreateElement(r, "CHILD"), r);
       },
       "IXMLPersistent::SaveElement. Couldn't save element"},
      {"create below no parent",
       [](CTestDocument& f, DOMElement*, DOMElement*) { f.CreateElement(nullptr, "A"); },
       "IXMLPersistent::CreateElement. Couldn't create element [A]"},
      {"an attribute name that is no XML name",
       [](CTestDocument& f, DOMElement* r, DOMElement*) { f.SetAttribute(r, "a b", "1"); },
       "IXMLPersistent::SetAttribute. Couldn't set attribute [a b]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so the flag seen below was set by this case's action.
    auto file = Make();
    c.act(*file, root, other->getDocumentElement());
    EXPECT_TRUE(file->HasError());
    EXPECT_NE(LogText().find(c.logged), std::string::npos);
  }
}

TEST_F(XmlFixture, AttributesAreNotCutAndANullElementIsIgnored) {
  auto file = Make();
  foundation::XmlDocument d = foundation::CreateXmlDocument("ROOT");
  DOMElement* root = d->getDocumentElement();
  // Lengths well beyond typical fixed buffers, for name and value alike: both have to be written
  // and read back whole.
  const std::string longValue(300000, 'v');
  const std::string longName(3000, 'n');
  file->SetAttribute(root, longName, longValue);
  EXPECT_EQ(file->LoadAttribute(root, longName), longValue);
  // Setting an attribute on no element is passed over without a flag, unlike CreateElement with no
  // parent, which counts as a failure.
  file->SetAttribute(nullptr, "A", "1");
  EXPECT_FALSE(file->HasError());
}

// ---------------------------------------------------------------------------
// Schema choice of the two formats

TEST_F(XmlFixture, SchemaFilesOfTheFormats) {
  // Each format has its own table, and a version known to one is unknown to the other: 112 is
  // valid only for etp, 3105 only for top. There is no fallback to the nearest version, so 3106 is
  // refused although 3105 exists.
  const struct {
    const char* name;
    std::span<const foundation::SchemaVersion> table;
    int version;
    const char* expected;  // null: unknown version
  } cases[] = {
      {"top 30", foundation::kTopFileSchemas, 30, "APP\\Settings\\topver30.xsd"},
      {"top 31", foundation::kTopFileSchemas, 31, "APP\\Settings\\topver31.xsd"},
      {"top 3101", foundation::kTopFileSchemas, 3101, "APP\\Settings\\topver3101.xsd"},
      {"top 3104", foundation::kTopFileSchemas, 3104, "APP\\Settings\\topver3104.xsd"},
      {"top 3105", foundation::kTopFileSchemas, 3105, "APP\\Settings\\topver3105.xsd"},
      {"top 3106", foundation::kTopFileSchemas, 3106, nullptr},
      {"top 112", foundation::kTopFileSchemas, 112, nullptr},
      {"etp 110", foundation::kEtpSchemas, 110, "APP\\Settings\\etpver110.xsd"},
      {"etp 111", foundation::kEtpSchemas, 111, "APP\\Settings\\etpver111.xsd"},
      {"etp 112", foundation::kEtpSchemas, 112, "APP\\Settings\\etpver112.xsd"},
      {"etp 3105", foundation::kEtpSchemas, 3105, nullptr},
      {"etp 0", foundation::kEtpSchemas, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the path is built and no file is opened, so the folder "APP\\" need not exist.
    CTestDocument file(&doc, log.get(), c.version, nullptr, "APP\\", c.table);
    const std::string schema = file.GetSchemaFile();
    if (c.expected != nullptr) {
      EXPECT_EQ(schema, c.expected);
      EXPECT_FALSE(file.HasError());
      EXPECT_EQ(file.GetErrorKind(), 0);
    } else {
      // An unknown version gives this constant instead of a path. Asking for the schema also sets
      // the flag and the wrong-version kind, so the lookup itself changes the document's state.
      EXPECT_EQ(schema, foundation::kNoSchemaValidator);
      EXPECT_TRUE(file.HasError());
      EXPECT_EQ(file.GetErrorKind(), IXMLLoadReport::kWrongVersion);
    }
  }
}

TEST(XmlDocuments, FormatRootsHaveNoNamespaceAndNoDocumentType) {
  for (std::string_view root : {foundation::kTopFileRoot, foundation::kEtpRoot}) {
    SCOPED_TRACE(std::string(root));
    foundation::XmlDocument d = foundation::CreateXmlDocument(root);
    ASSERT_NE(d, nullptr);
    // Loading refuses any document type, so a document created with one could not be read back
    // after saving.
    EXPECT_EQ(d->getDoctype(), nullptr);
    EXPECT_EQ(foundation::TagName(d->getDocumentElement()), root);
    EXPECT_EQ(d->getDocumentElement()->getNamespaceURI(), nullptr);
  }
}

}  // namespace
