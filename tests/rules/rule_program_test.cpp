// Compiling rule programs (CRuleProgram): classification of raw tokens into
// keywords, built-ins, operators and kinds, "//" comments, the zero byte that
// ends a file, reading files (an unreadable one becomes its error text and is
// logged), and the compile-error report with its exact text, logged every time
// and shown once per load. Faults covered: case-insensitive keyword matches,
// "/*" taken for a comment, comment lines leaving tokens or losing lines, text
// after a NUL compiled, a missing file reported as a box or not logged, a box
// per bad token.
#include "rules/rule_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "foundation/product.h"
#include "rules/rule_vocabulary.h"
#include "test_support.h"

namespace {

using rules::TokenCode;

// An owned copy of one token, so the expected lists can be written as plain values and a result
// outlives the program it was read from.
struct Tok {
  TokenCode kind;
  std::string text;
  int line;
  // Compares kind, text and line together, so a token with the right word on the wrong line fails
  // as well.
  bool operator==(const Tok&) const = default;
};

void PrintTo(const Tok& t, std::ostream* os) {
  *os << std::hex << "0x" << t.kind << std::dec << ":\"" << t.text << "\"@" << t.line;
}

// Copies the tokens in program order. The end token is not among them: it is reached through
// GetEndToken, which is why empty text gives an empty list here.
std::vector<Tok> TokensOf(const CRuleProgram& program) {
  std::vector<Tok> out;
  for (const CRuleToken& t : program.GetTokens())
    out.push_back({t.GetKind(), std::string(t.GetText()), t.GetLine()});
  return out;
}

// Each call compiles into a program of its own, so no case sees what an earlier one left. The name
// is just a label for the text, and the tokens are copied out before the program is destroyed on
// return.
std::vector<Tok> Compile(const std::string& text) {
  CRuleProgram program(nullptr, nullptr);
  program.Compile("test.txt", text);
  return TokensOf(program);
}

// The input is a std::string and not a char pointer, so that the cases with a zero byte keep the
// text behind it.
struct CompileCase {
  const char* label;
  std::string input;
  std::vector<Tok> expected;
};

const std::vector<CompileCase> kCompileCases = {
    {"1.1 empty text", "", {}},
    {"1.2 keywords",
     "if return ForEach EXIT HALT check_above",
     {{rules::kKwIf, "if", 1},
      {rules::kKwReturn, "return", 1},
      {rules::kKwForEach, "ForEach", 1},
      {rules::kKwExit, "EXIT", 1},
      {rules::kKwHalt, "HALT", 1},
      {rules::kKwCheckAbove, "check_above", 1}}},
    {"1.3 keywords are case-sensitive",
     "If RETURN foreach exit",
     {{rules::kIdentifier, "If", 1},
      {rules::kIdentifier, "RETURN", 1},
      {rules::kIdentifier, "foreach", 1},
      {rules::kIdentifier, "exit", 1}}},
    {"1.4 built-ins",
     "Find PlaceAllRotate FilterByBay CountUsUsed find",
     {{rules::kBiFind, "Find", 1},
      {rules::kBiPlaceAllRotate, "PlaceAllRotate", 1},
      {rules::kBiFilterByBay, "FilterByBay", 1},
      {rules::kBiCountUsUsed, "CountUsUsed", 1},
      {rules::kIdentifier, "find", 1}}},
    {"1.5 numbers keep their kinds",
     "42 2.5 0x1F",
     {{rules::kInteger, "42", 1}, {rules::kReal, "2.5", 1}, {rules::kHexNumber, "0x1F", 1}}},
    {"1.6 operators keep their codes",
     "( ) { } , ; [ ] ! || && == != < <= > >=",
     {{rules::kOpOpenParen, "(", 1},
      {rules::kOpCloseParen, ")", 1},
      {rules::kOpOpenBrace, "{", 1},
      {rules::kOpCloseBrace, "}", 1},
      {rules::kOpComma, ",", 1},
      {rules::kOpSemicolon, ";", 1},
      {rules::kOpOpenBracket, "[", 1},
      {rules::kOpCloseBracket, "]", 1},
      {rules::kOpNot, "!", 1},
      {rules::kOpOr, "||", 1},
      {rules::kOpAnd, "&&", 1},
      {rules::kOpEqual, "==", 1},
      {rules::kOpNotEqual, "!=", 1},
      {rules::kOpLess, "<", 1},
      {rules::kOpLessEqual, "<=", 1},
      {rules::kOpGreater, ">", 1},
      {rules::kOpGreaterEqual, ">=", 1}}},
    {"1.7 strings lose quotes, tildes become line feeds",
     "\"a~b\" \"\"",
     {{rules::kString, "a\nb", 1}, {rules::kString, "", 1}}},
    {"1.8 unrecognised runs are kind 0",
     "a=b - \"open",
     {{rules::kIdentifier, "a", 1},
      {rules::kUnrecognised, "=b", 1},
      {rules::kUnrecognised, "-", 1},
      {rules::kUnrecognised, "open", 1}}},
    // 2.x comments
    {"2.1 comment line makes no token", "// if ( return\nEXIT", {{rules::kKwExit, "EXIT", 2}}},
    {"2.2 comment after a statement",
     "return 7; // EXIT\nHALT",
     {{rules::kKwReturn, "return", 1},
      {rules::kInteger, "7", 1},
      {rules::kOpSemicolon, ";", 1},
      {rules::kKwHalt, "HALT", 2}}},
    {"2.3 comment glued to a word",
     "a//b c\nd",
     {{rules::kIdentifier, "a", 1}, {rules::kIdentifier, "d", 2}}},
    {"2.4 comment on the last line", "x\n// end", {{rules::kIdentifier, "x", 1}}},
    {"2.5 block comment stays live",
     "/* if */",
     {{rules::kUnrecognised, "/*", 1}, {rules::kKwIf, "if", 1}, {rules::kUnrecognised, "*/", 1}}},
    {"2.6 comments keep the line count", "// one\r\n// two\r\n\r\nif", {{rules::kKwIf, "if", 4}}},
    // 3.x the zero byte
    {"3.1 text after a NUL is ignored",
     std::string("EXIT\0HALT", 9),
     {{rules::kKwExit, "EXIT", 1}}},
    {"3.2 NUL first", std::string("\0if", 3), {}},
};

TEST(RuleProgramCompile, ClassifiesTokens) {
  // The expectation does not stop the loop, so one run reports every failing row, each under its
  // label.
  for (const auto& c : kCompileCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Compile(c.input), c.expected);
  }
}

TEST(RuleProgramCompile, EndTokenStandsOnTheLastLine) {
  CRuleProgram program(nullptr, nullptr);
  program.Compile("x.txt", "return EXIT;\n\n");
  EXPECT_EQ(program.GetTokenCount(), 3u);
  EXPECT_EQ(program.GetEndToken().GetKind(), rules::kEndOfProgram);
  EXPECT_EQ(program.GetEndToken().GetLine(), 3);
  // Addresses are compared, not values: an index at or past the count yields the end token itself.
  // With three tokens, index 3 is the first such index, so a reader may look ahead without
  // checking the count.
  EXPECT_EQ(&program.TokenAt(3), &program.GetEndToken());
  EXPECT_EQ(&program.TokenAt(1000), &program.GetEndToken());
  EXPECT_EQ(program.GetFileName(), "x.txt");
}

TEST(RuleProgramCompile, CompilingAgainReplacesTheTokens) {
  CRuleProgram program(nullptr, nullptr);
  // The first text has more tokens than the second, so tokens left over or appended to would show
  // in the comparison.
  program.Compile("a.txt", "if if if");
  program.Compile("b.txt", "return");
  EXPECT_EQ(TokensOf(program), (std::vector<Tok>{{rules::kKwReturn, "return", 1}}));
  EXPECT_EQ(program.GetFileName(), "b.txt");
}

TEST(RuleVocabulary, LooksUpWordsAndRoles) {
  EXPECT_EQ(rules::LookupWord("U_GAP"), rules::kKwUGap);
  EXPECT_EQ(rules::LookupWord("_COMP1_CONN"), rules::kKwUnderscoreComp1Conn);
  // A leading underscore alone moves this word from the built-ins to the keywords, and below, the
  // case of "Connect" decides between built-in, keyword and plain identifier. A word not found,
  // the empty one included, is an identifier and not an error.
  EXPECT_EQ(rules::LookupWord("COMP1_CONN"), rules::kBiComp1Conn);
  EXPECT_EQ(rules::LookupWord("Connect"), rules::kBiConnect);
  EXPECT_EQ(rules::LookupWord("CONNECT"), rules::kKwConnect);
  EXPECT_EQ(rules::LookupWord("connect"), rules::kIdentifier);
  EXPECT_EQ(rules::LookupWord(""), rules::kIdentifier);
  EXPECT_EQ(rules::RoleOfBuiltin(rules::kBiMode), rules::BuiltinRole::kCondition);
  EXPECT_EQ(rules::RoleOfBuiltin(rules::kBiAddMessage), rules::BuiltinRole::kAction);
  // Being a built-in does not imply a role: this one has none, the same answer an unassigned code
  // or a keyword gets.
  EXPECT_EQ(rules::RoleOfBuiltin(rules::kBiPlaceWithAuto), rules::BuiltinRole::kNone);
  EXPECT_EQ(rules::RoleOfBuiltin(0x2000000F), rules::BuiltinRole::kNone);  // unused code
  EXPECT_EQ(rules::RoleOfBuiltin(rules::kKwIf), rules::BuiltinRole::kNone);
}

// A program with a log file and a scripted prompt, to see what a load and a
// compile error leave behind.
class RuleProgramReportTest : public ::testing::Test {
 protected:
  // The log is opened inside the temporary folder, and the program is given the addresses of the
  // prompt and the log, so both must outlive it.
  RuleProgramReportTest() : log_(dir_.dir() + "rules.log", false), program_(&prompt_, &log_) {
    log_.SetLevel(CLogFile::kInfo);
  }

  // Reads the log file afresh at each call, while the log is still open, so an entry must have
  // reached the file by then. Whatever precedes "Error: " on a line is cut off, which leaves texts
  // that can be compared exactly; lines without it are skipped.
  std::vector<std::string> LogEntries() {
    std::vector<std::string> entries;
    for (const std::string& line :
         testsupport::SplitLines(testsupport::ReadFile(log_.OpenedName())))
      if (line.find("Error: ") != std::string::npos)
        entries.push_back(line.substr(line.find("Error: ")));
    return entries;
  }

  // The order of these members matters. They are built from top to bottom, and log_ needs the
  // folder's path, while program_ points to prompt_ and log_; destruction runs the other way, so
  // the program goes first and the folder last.
  testsupport::TempDir dir_;
  testsupport::CScriptedPrompt prompt_;
  CLogFile log_;
  CRuleProgram program_;
};

TEST_F(RuleProgramReportTest, LoadsAFileWhole) {
  const std::string path =
      dir_.Write("Rules/Build.txt", "// build\r\nif (Mode(BUILD))\r\n  return EXIT;\r\n");
  EXPECT_TRUE(program_.Load(path));
  EXPECT_EQ(program_.GetFileName(), path);
  ASSERT_EQ(program_.GetTokenCount(), 10u);
  EXPECT_EQ(program_.GetTokens()[2].GetKind(), rules::kBiMode);
  EXPECT_EQ(program_.GetTokens()[7].GetText(), "return");
  EXPECT_EQ(program_.GetTokens()[7].GetLine(), 3);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_TRUE(LogEntries().empty());
}

TEST_F(RuleProgramReportTest, UnreadableFileBecomesItsErrorTextAndIsLogged) {
  struct Case {
    const char* label;
    std::string path;
  };
  // Both cases load into the same program and write to the same log, so the second also shows that
  // a failed load replaces the tokens of the one before.
  const std::vector<Case> cases = {
      {"missing file", dir_.dir() + "Rules/Missing.txt"},
      {"a folder", dir_.dir()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(program_.Load(c.path));
    // The error text is tokenised like a program: words and the path as runs.
    ASSERT_GE(program_.GetTokenCount(), 4u);
    EXPECT_EQ(program_.GetTokens()[0].GetText(), "ERROR");
    EXPECT_EQ(program_.GetTokens()[2].GetText(), "FILE");
    EXPECT_EQ(program_.GetTokens()[3].GetKind(), rules::kUnrecognised);  // "FILE:" stops at ":"
    EXPECT_EQ(program_.GetTokens()[3].GetText(), ":");
    EXPECT_TRUE(prompt_.shown().empty());  // nothing is shown when a file is missing
    // Guards the call of back() below, which is undefined on an empty vector. The last entry is
    // the one compared because entries of earlier cases are still in the log.
    ASSERT_FALSE(LogEntries().empty());
    EXPECT_EQ(LogEntries().back(), "Error: ERROR READING FILE: " + c.path);
  }
}

TEST_F(RuleProgramReportTest, EmptyFileIsReadable) {
  // An empty file and an unreadable one differ in the result: this one returns true and leaves no
  // tokens, where a failed load returns false and leaves the tokens of its error text.
  EXPECT_TRUE(program_.Load(dir_.Write("Empty.txt", "")));
  EXPECT_EQ(program_.GetTokenCount(), 0u);
  EXPECT_TRUE(LogEntries().empty());
}

TEST_F(RuleProgramReportTest, FileIsReadUpToItsFirstZeroByte) {
  // The length 25 is 12 characters, the zero byte and 12 more. Without it the string would end at
  // the zero byte and the file would never hold the text to be ignored.
  EXPECT_TRUE(program_.Load(dir_.Write("Nul.txt", std::string("return EXIT;\0garbage HALT", 25))));
  EXPECT_EQ(TokensOf(program_), (std::vector<Tok>{{rules::kKwReturn, "return", 1},
                                                  {rules::kKwExit, "EXIT", 1},
                                                  {rules::kOpSemicolon, ";", 1}}));
}

TEST_F(RuleProgramReportTest, CompileErrorNamesFileLineAndWord) {
  program_.Compile("Rules/Build.txt", "if\n\n  Retrun EXIT;");
  program_.ReportCompileError(program_.GetTokens()[1]);
  const std::string text =
      "Compilation error in file Rules/Build.txt line 3 with the word <<<Retrun>>>";
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, text);
  EXPECT_EQ(prompt_.shown()[0].caption, product::kTitle);
  EXPECT_EQ(prompt_.shown()[0].style, platform::PromptStyle::Error);
  EXPECT_EQ(LogEntries(), std::vector<std::string>{"Error: " + text});
}

TEST_F(RuleProgramReportTest, ShowsOneBoxPerLoadAndLogsEveryError) {
  program_.Compile("a.txt", "x y \"%s %d\"");
  // Three tokens are reported, so the count reaches 3 and the log gets three entries, but the
  // prompt shows just the first.
  for (const CRuleToken& token : program_.GetTokens()) program_.ReportCompileError(token);
  EXPECT_EQ(program_.GetCompileErrorCount(), 3u);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text,
            "Compilation error in file a.txt line 1 with the word <<<x>>>");
  // A word that looks like a format is shown as it stands.
  EXPECT_EQ(LogEntries(),
            (std::vector<std::string>{
                "Error: Compilation error in file a.txt line 1 with the word <<<x>>>",
                "Error: Compilation error in file a.txt line 1 with the word <<<y>>>",
                "Error: Compilation error in file a.txt line 1 with the word <<<%s %d>>>"}));

  // A new load may show its own first error again.
  program_.Compile("b.txt", "z");
  // Compiling resets the count and allows a box again. The prompt's own list is not reset, so the
  // next report makes it two boxes in all.
  EXPECT_EQ(program_.GetCompileErrorCount(), 0u);
  program_.ReportCompileError(program_.GetTokens()[0]);
  EXPECT_EQ(prompt_.shown().size(), 2u);
}

TEST(RuleProgramReport, WorksWithoutPromptAndLog) {
  CRuleProgram program(nullptr, nullptr);
  EXPECT_FALSE(program.Load("/nonexistent/Rules/Build.txt"));
  // Index 0 exists even though the load failed, because its error text was compiled into tokens.
  // The failed load itself adds nothing to the count, which is 1 after this single report.
  program.ReportCompileError(program.GetTokens()[0]);
  EXPECT_EQ(program.GetCompileErrorCount(), 1u);
}

}  // namespace
