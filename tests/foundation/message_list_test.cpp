// Message texts: the language fallback chain, cumulative loads, the line-break
// marker, filling "%s" words, and the boxes for known and unknown keys.
#include <gtest/gtest.h>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "foundation/status_codes.h"
#include "test_support.h"

namespace {

using platform::PromptStyle;

// KEY is not marked as required, so a MSG without one still passes the grammar; the cumulative
// test depends on that. MSG has simple content, so it may hold text but no child elements.
const char* kSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="MESSAGES"><xs:complexType><xs:sequence>
    <xs:element name="MSG" minOccurs="0" maxOccurs="unbounded"><xs:complexType><xs:simpleContent>
      <xs:extension base="xs:string"><xs:attribute name="KEY" type="xs:string"/></xs:extension>
    </xs:simpleContent></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element></xs:schema>)";

// Wraps the body in a root that names its grammar by a relative name, so the result must be stored
// in the same folder as Messages.xsd. The body goes in unescaped and has to be valid XML already.
std::string MessageFile(const std::string& body) {
  return "<MESSAGES xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
         "xsi:noNamespaceSchemaLocation='Messages.xsd'>" +
         body + "</MESSAGES>";
}

struct MessagesFixture : ::testing::Test {
  testsupport::TempDir tmp;
  CLogFile log{tmp.dir() + "test.log", false};
  testsupport::CScriptedPrompt prompt;
  void SetUp() override { tmp.Write("Messages/Messages.xsd", kSchema); }
  // Replaces the whole settings file, so it must run before the CIni that reads it is built. The
  // second argument is finished XML, such as a row of LANGUAGE elements, or empty for no list.
  void Settings(const std::string& language, const std::string& languages) {
    tmp.Write("Settings/dorvex_ini.xml", "<TOVRIN_INI><LANGUAGE_INFO V='" + language + "'/>" +
                                             languages + "</TOVRIN_INI>");
  }
  std::string LogText() { return testsupport::ReadFile(tmp.dir() + "test.log"); }
};

TEST_F(MessagesFixture, FallbackChain) {
  tmp.Write("Messages/English.xml", MessageFile("<MSG KEY='A'>english</MSG>"));
  tmp.Write("Messages/Deutsch.xml", MessageFile("<MSG KEY='A'>deutsch</MSG>"));
  // Well formed, but it names no grammar, and that is enough for the file to be refused.
  tmp.Write("Messages/Broken.xml", "<MESSAGES><MSG KEY='A'>no grammar</MSG></MESSAGES>");
  const struct {
    const char* name;
    const char* current;
    const char* list;
    int status;
    const char* text;
  } cases[] = {
      {"the named file", "English", "", status::kLoaded, "deutsch"},
      {"the settings' language", "English", "", status::kLoaded, "english"},
      {"the first readable language of the list", "Missing",
       "<LANGUAGE V='Gone'/><LANGUAGE V='Broken'/><LANGUAGE V='Deutsch'/>", status::kLoaded, "deutsch"},
      {"nothing readable", "Missing", "", status::kNotParsed, CMessageList::kDefaultText},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    Settings(c.current, c.list);
    CIni ini(tmp.dir() + "Settings\\dorvex_ini.xml", &log);
    // Built anew for each case. Loads are cumulative, so text left from an earlier case could hide
    // a failed fallback.
    CMessageList messages(&log, tmp.dir(), &ini, &prompt);
    // Just the first case asks for a file that exists, and it wins over the settings' English. The
    // others ask for "Missing" to force the next steps: in the third case "Missing" and "Gone" do
    // not exist and "Broken" is refused, so "Deutsch" supplies the text.
    EXPECT_EQ(messages.Load(i == 0 ? "Deutsch" : "Missing"), c.status);
    std::string text;
    // The result is not checked here, since on failure the call puts the default text into the
    // string, which is what the last case expects.
    messages.GetMessageText("A", text);
    EXPECT_EQ(text, c.text);
  }
  EXPECT_NE(LogText().find("Fatal Error: CMessageList::Parse. Couldn't parse file ["), std::string::npos);
}

TEST_F(MessagesFixture, LoadsAreCumulativeAndMarkersBreakLines) {
  tmp.Write("Messages/One.xml", MessageFile("<MSG KEY='A'>one</MSG><MSG KEY='ONLY_ONE'>kept</MSG>"
                                            "<MSG KEY='LINES'>first~\\r\\n\\~second ~\\r\\n~ stays</MSG>"
                                            "<MSG>no key</MSG>"));
  tmp.Write("Messages/Two.xml", MessageFile("<MSG KEY='A'>two</MSG>"));
  // There are no settings here, so each load depends on the file named in the call.
  CMessageList messages(&log, tmp.dir(), nullptr, &prompt);
  ASSERT_EQ(messages.Load("One"), status::kLoaded);
  ASSERT_EQ(messages.Load("Two"), status::kLoaded);
  std::string text;
  EXPECT_TRUE(messages.GetMessageText("A", text));
  // The second load replaces the text of a key it also holds, while ONLY_ONE, absent from Two,
  // keeps the text from One.
  EXPECT_EQ(text, "two");
  EXPECT_TRUE(messages.GetMessageText("ONLY_ONE", text));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(messages.GetMessageText("LINES", text));
  // In the file the full marker is a tilde, \r\n, a backslash and a tilde, and it becomes one line
  // break together with the blanks it is written without. The second one lacks the last backslash,
  // so it is no marker and stays as typed.
  EXPECT_EQ(text, "first\r\nsecond ~\\r\\n~ stays");
  EXPECT_TRUE(messages.GetMessageText("", text));
  // A MSG without KEY is logged as an error but not dropped: its text is stored under the empty
  // key.
  EXPECT_EQ(text, "no key");
  EXPECT_NE(LogText().find("Error: CMessageList::LoadAttribute. Couldn't get attribute [KEY]"),
            std::string::npos);
  EXPECT_FALSE(messages.GetMessageText("NONE", text));
  EXPECT_EQ(text, CMessageList::kDefaultText);
}

TEST_F(MessagesFixture, FileNestedPastTheLimitIsNotRead) {
  // Once overflowed the stack while the blank text was dropped.
  tmp.Write("Messages/Deep.xml",
            MessageFile("<MSG KEY='A'>" + testsupport::NestedElements(200000, "B") + "</MSG>"));
  CMessageList messages(&log, tmp.dir(), nullptr, &prompt);
  EXPECT_EQ(messages.Load("Deep"), status::kNotParsed);
  std::string text;
  // The file is refused as a whole, so not even the outer MSG with key A is kept.
  EXPECT_FALSE(messages.GetMessageText("A", text));
  const std::string logged = LogText();
  EXPECT_NE(logged.find("Fatal Error: CMessageList element <B> is nested deeper than 256 levels"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("CMessageList::Parse. Couldn't parse file ["), std::string::npos);
}

TEST(MessageListFormat, FillsWordsInOrder) {
  const std::string D = CMessageList::kDefaultText;
  const struct {
    // The first item is the template and the rest are its parameters, whose number must equal the
    // number of markers. Filling splits the template at blanks and joins the words with one blank:
    // "a  b %s" with "x" gives "a b x". Two empty words before "c" give "  c", as each keeps its
    // blank. "a %s" with an empty word gives "a " and, once the end is trimmed, "a".
    std::vector<std::string> items;
    bool ok;
    std::string want;
  } cases[] = {
      {{"one %s three", "two"}, true, "one two three"},
      {{"one %s three", "a", "b"}, false, D},
      {{"one %s three"}, false, D},
      {{"%s,%s", "a", "b"}, false, D},          // the second marker is not at a word start
      {{"a  b"}, true, "a  b"},                 // nothing to fill: unchanged
      {{"a  b %s", "x"}, true, "a b x"},        // filled: single blanks
      {{"  %s, then %s.  ", "first", "second"}, true, "first, then second."},
      {{"file %s", "x %s y"}, true, "file x %s y"},  // a parameter is not filled again
      {{"tab\t%s", "x"}, false, D},             // only blanks separate words
      {{}, false, D},
      {{"ends with newline %s\n", "x"}, true, "ends with newline x"},
      {{"%s b", ""}, true, " b"},               // an empty first word keeps its blank
      {{"%s %s c", "", ""}, true, "  c"},
      {{"a %s c", ""}, true, "a  c"},
      {{"a %s", ""}, true, "a"},                // trailing white space goes
  };
  for (const auto& c : cases) {
    // One case has no items at all, so items[0] may not be read without this test.
    SCOPED_TRACE(c.items.empty() ? "(empty)" : c.items[0]);
    std::string text;
    EXPECT_EQ(CMessageList::FormatText(c.items, text), c.ok);
    // Checked for failures too: the output must then be the default text, not a half-filled one.
    EXPECT_EQ(text, c.want);
  }
}

TEST_F(MessagesFixture, FormattedTextKeepsTheTemplateAtTheHead) {
  tmp.Write("Messages/English.xml", MessageFile("<MSG KEY='OPEN'>Cannot open %s now</MSG>"));
  CMessageList messages(&log, tmp.dir(), nullptr, &prompt);
  messages.Load("English");
  std::vector<std::string> params{"a.top"};
  std::string text;
  EXPECT_TRUE(messages.GetFormattedText("OPEN", params, text));
  EXPECT_EQ(text, "Cannot open a.top now");
  // The call inserts the template at the front of the caller's vector. Passing the same vector
  // again for another message would therefore hand over the old template as an extra parameter.
  EXPECT_EQ(params, (std::vector<std::string>{"Cannot open %s now", "a.top"}));
  std::vector<std::string> none;
  // The template has one marker and there is nothing to fill it with, so the call fails although
  // the key exists.
  EXPECT_FALSE(messages.GetFormattedText("OPEN", none, text));
  EXPECT_EQ(text, CMessageList::kDefaultText);
  EXPECT_FALSE(messages.GetFormattedText("MISSING", params, text));
}

TEST_F(MessagesFixture, BoxesForKnownAndUnknownKeys) {
  tmp.Write("Messages/English.xml", MessageFile("<MSG KEY='Q'>Go on?</MSG><MSG KEY='I'>Done.</MSG>"));
  CMessageList messages(&log, tmp.dir(), nullptr, &prompt);
  messages.Load("English");
  // The answer is set before the question, because Ask needs it by the time it returns: Ok gives
  // true, Cancel gives false.
  prompt.Answer(platform::PromptAnswer::Ok);
  EXPECT_TRUE(messages.Ask("Q"));
  prompt.Answer(platform::PromptAnswer::Cancel);
  EXPECT_FALSE(messages.Ask("Q"));
  EXPECT_FALSE(messages.Ask("MISSING"));  // shown as an error, never asked
  messages.ShowInfo("I");
  messages.ShowWarning("MISSING");
  messages.ShowErrorText("plain");
  const auto& shown = prompt.shown();
  // Six boxes for six calls: Q twice, the unknown question, I, the unknown warning and the plain
  // text. A missing key therefore still shows a box. ASSERT keeps the indexing below in range.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].style, PromptStyle::OkCancel);
  EXPECT_EQ(shown[0].text, "Go on?");
  EXPECT_EQ(shown[0].caption, "Vyk Orvanta Plenwick v3");
  EXPECT_EQ(shown[2].style, PromptStyle::Error);
  EXPECT_EQ(shown[2].text, CMessageList::kDefaultText);
  EXPECT_EQ(shown[3].style, PromptStyle::Information);
  // A known key keeps the style of the method called. The unknown key passed to ShowWarning, at
  // index 4, changes to the error style with the default text.
  EXPECT_EQ(shown[4].style, PromptStyle::Error);
  EXPECT_EQ(shown[4].text, CMessageList::kDefaultText);
  EXPECT_EQ(shown[5].text, "plain");
}

}  // namespace
