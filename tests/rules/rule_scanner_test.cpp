// The rule lexer (CRuleScanner): how the class table cuts a text into raw
// tokens, with their kinds, texts, lines and columns. Faults covered: wrong
// token boundaries for numbers, hexadecimal prefixes and two-character
// operators, an operator at the very end read past the buffer, strings that
// run over a line feed, tildes not turned into line feeds, CR LF or Ctrl-Z
// counted as lines or tokens, bytes above 0x7F taken for letters, the tab rule
// of the column, and comment skipping that loses the line count.
#include "rules/rule_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/rule_vocabulary.h"

namespace {

// Scanner default kinds, named for the tables below.
constexpr rules::TokenCode kId = 1, kStr = 2, kInt = 16, kReal = 17, kHex = 18, kBad = 0;

struct ExpectedToken {
  rules::TokenCode kind;
  std::string text;
  int line;
  int column;
};

std::string Describe(rules::TokenCode kind, std::string_view text, int line, int column) {
  std::string shown;
  for (char c : text) {
    if (c == '\n')
      shown += "\\n";
    else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      shown += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
    else
      shown += c;
  }
  return std::to_string(kind) + ":\"" + shown + "\"@" + std::to_string(line) + ":" +
         std::to_string(column);
}

std::string Describe(const std::vector<ExpectedToken>& tokens) {
  std::string out;
  for (const auto& t : tokens) out += Describe(t.kind, t.text, t.line, t.column) + " ";
  return out;
}

// A scanner with its default kinds and tab width, and the operators of the
// rule language, as the program would enter them.
class ScannerTest : public ::testing::Test {
 protected:
  ScannerTest() {
    for (const auto& op : rules::kOperators) scanner_.AddOperator(op.text, op.code);
  }

  std::string ScanAll(const std::string& text) {
    buffer_ = text;
    scanner_.SetBuffer(buffer_.data(), buffer_.size());
    scanner_.Reset();  // SetBuffer keeps the line and column of the last text
    std::string out;
    while (auto token = scanner_.NextToken())
      out +=
          Describe(token->GetKind(), token->GetText(), token->GetLine(), token->GetColumn()) + " ";
    return out;
  }

  CRuleScanner scanner_;
  std::string buffer_;
};

struct ScanCase {
  const char* label;
  std::string input;
  std::vector<ExpectedToken> expected;
};

const std::vector<ScanCase> kScanCases = {
    // 1.x empty texts and white space
    {"1.1 empty text", "", {}},
    {"1.2 blanks only", " \t \r\n \x1A", {}},
    // 2.x numbers
    {"2.1 hexadecimal", "0x1F", {{kHex, "0x1F", 1, 1}}},
    {"2.2 hexadecimal upper prefix", "0X1a", {{kHex, "0X1a", 1, 1}}},
    {"2.3 prefix alone", "0x", {{kHex, "0x", 1, 1}}},
    {"2.4 prefix then non-digit", "0xg", {{kHex, "0x", 1, 1}, {kId, "g", 1, 3}}},
    {"2.5 zero alone at the end", "0", {{kInt, "0", 1, 1}}},
    {"2.6 digits then letters", "12ab", {{kInt, "12", 1, 1}, {kId, "ab", 1, 3}}},
    {"2.7 real", "1.5", {{kReal, "1.5", 1, 1}}},
    {"2.8 second point", "1.2.3", {{kReal, "1.2", 1, 1}, {kBad, ".3", 1, 4}}},
    {"2.9 point first", ".5", {{kBad, ".5", 1, 1}}},
    {"2.10 trailing point", "1.", {{kReal, "1.", 1, 1}}},
    {"2.11 no sign", "-1", {{kBad, "-1", 1, 1}}},
    // 3.x operators
    {"3.1 two-character operator", "<=", {{rules::kOpLessEqual, "<=", 1, 1}}},
    {"3.2 one-character before digit", "<1", {{rules::kOpLess, "<", 1, 1}, {kInt, "1", 1, 2}}},
    {"3.3 operator last in text", "a <", {{kId, "a", 1, 1}, {rules::kOpLess, "<", 1, 3}}},
    {"3.4 not and not-equal",
     "!x!=",
     {{rules::kOpNot, "!", 1, 1}, {kId, "x", 1, 2}, {rules::kOpNotEqual, "!=", 1, 3}}},
    {"3.5 equals and an identifier", "a=b", {{kId, "a", 1, 1}, {kBad, "=b", 1, 2}}},
    {"3.6 lone first of a pair",
     "| & / *",
     {{kBad, "|", 1, 1}, {kBad, "&", 1, 3}, {kBad, "/", 1, 5}, {kBad, "*", 1, 7}}},
    {"3.7 pair at the end of text", "x||", {{kId, "x", 1, 1}, {rules::kOpOr, "||", 1, 2}}},
    {"3.8 run swallows up to white space", "=a(b) c", {{kBad, "=a(b)", 1, 1}, {kId, "c", 1, 7}}},
    {"3.9 call",
     "f(x,1);",
     {{kId, "f", 1, 1},
      {rules::kOpOpenParen, "(", 1, 2},
      {kId, "x", 1, 3},
      {rules::kOpComma, ",", 1, 4},
      {kInt, "1", 1, 5},
      {rules::kOpCloseParen, ")", 1, 6},
      {rules::kOpSemicolon, ";", 1, 7}}},
    {"3.10 comment markers",
     "// /* */",
     {{rules::kOpLineComment, "//", 1, 1},
      {rules::kOpBlockCommentOpen, "/*", 1, 4},
      {rules::kOpBlockCommentClose, "*/", 1, 7}}},
    // 4.x strings
    {"4.1 string", "\"ab c\"", {{kStr, "ab c", 1, 2}}},
    {"4.2 empty string", "\"\" x", {{kStr, "", 1, 2}, {kId, "x", 1, 4}}},
    {"4.3 tilde becomes a line feed", "\"a~b\"", {{kStr, "a\nb", 1, 2}}},
    {"4.4 line feed ends the string", "\"ab\ncd", {{kBad, "ab", 1, 2}, {kId, "cd", 2, 1}}},
    {"4.5 unterminated at the end", "x \"abc", {{kId, "x", 1, 1}, {kBad, "abc", 1, 4}}},
    {"4.6 high byte inside a string", "\"\xE9t\xE9\"", {{kStr, "\xE9t\xE9", 1, 2}}},
    // 5.x lines, columns and special bytes
    {"5.1 LF lines", "a\nb\n\nc", {{kId, "a", 1, 1}, {kId, "b", 2, 1}, {kId, "c", 4, 1}}},
    {"5.2 CR LF counts each line once",
     "a\r\nb\r\nc",
     {{kId, "a", 1, 1}, {kId, "b", 2, 1}, {kId, "c", 3, 1}}},
    {"5.3 Ctrl-Z is white space",
     "a\x1A"
     "b",
     {{kId, "a", 1, 1}, {kId, "b", 1, 3}}},
    {"5.4 high byte outside a string",
     "\xE9t\xE9 x",
     {{kBad, "\xE9t\xE9", 1, 1}, {kId, "x", 1, 5}}},
    {"5.5 high byte after letters", "ab\xE9", {{kId, "ab", 1, 1}, {kBad, "\xE9", 1, 3}}},
    {"5.6 tab at line start", "\ta", {{kId, "a", 1, 6}}},
    {"5.7 tab between tokens", "a\tb", {{kId, "a", 1, 1}, {kId, "b", 1, 7}}},
    {"5.8 tab column restarts per line", "\ta\n\tb", {{kId, "a", 1, 6}, {kId, "b", 2, 6}}},
    {"5.9 NUL byte has no class",
     std::string("a\0b", 3),
     {{kId, "a", 1, 1}, {kBad, std::string("\0b", 2), 1, 2}}},
};

TEST_F(ScannerTest, CutsTextIntoTokens) {
  for (const auto& c : kScanCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ScanAll(c.input), Describe(c.expected));
  }
}

TEST_F(ScannerTest, WritesTheLineFeedOfATildeIntoTheBuffer) {
  // Tokens are views into the buffer, so the replacement must happen in place.
  ScanAll("\"x~y\" ~");
  EXPECT_EQ(buffer_, "\"x\ny\" ~");  // a tilde outside a string stays
}

TEST_F(ScannerTest, SkipToEndOfLineCountsTheLineBreak) {
  buffer_ = "// a b \"c\nnext\n";
  scanner_.SetBuffer(buffer_.data(), buffer_.size());
  ASSERT_TRUE(scanner_.NextToken().has_value());
  EXPECT_TRUE(scanner_.SkipToEndOfLine());
  auto token = scanner_.NextToken();
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(Describe(token->GetKind(), token->GetText(), token->GetLine(), token->GetColumn()),
            Describe(kId, "next", 2, 1));
  EXPECT_FALSE(scanner_.SkipToEndOfLine());  // only the last line feed was left
  EXPECT_FALSE(scanner_.NextToken().has_value());
}

TEST_F(ScannerTest, SkipToEndOfLineStopsAtTheEndOfText) {
  buffer_ = "// no line feed";
  scanner_.SetBuffer(buffer_.data(), buffer_.size());
  ASSERT_TRUE(scanner_.NextToken().has_value());
  EXPECT_FALSE(scanner_.SkipToEndOfLine());
  EXPECT_FALSE(scanner_.NextToken().has_value());
}

TEST_F(ScannerTest, WithoutBufferGivesNothing) {
  EXPECT_FALSE(scanner_.NextToken().has_value());
  scanner_.SetBuffer(nullptr, 10);
  EXPECT_FALSE(scanner_.NextToken().has_value());
}

TEST_F(ScannerTest, ResetStartsOverAtLineOne) {
  EXPECT_EQ(ScanAll("a\nb"), Describe({{kId, "a", 1, 1}, {kId, "b", 2, 1}}));
  scanner_.Reset();
  auto token = scanner_.NextToken();
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(Describe(token->GetKind(), token->GetText(), token->GetLine(), token->GetColumn()),
            Describe(kId, "a", 1, 1));
}

TEST(ScannerConfiguration, KindsAndTabWidthAreSettings) {
  CRuleScanner scanner;
  scanner.SetIdentifierKind(101);
  scanner.SetIntegerKind(102);
  scanner.SetRealKind(103);
  scanner.SetHexKind(104);
  scanner.SetStringKind(105);
  scanner.SetUnrecognisedKind(106);
  scanner.SetTabWidth(8);
  scanner.AddOperator("+", 200);
  std::string text = "a 1 2.5 0x1 \"s\" ? +\tb \"open";
  scanner.SetBuffer(text.data(), text.size());
  std::vector<rules::TokenCode> kinds;
  int lastColumn = 0;
  while (auto token = scanner.NextToken()) {
    kinds.push_back(token->GetKind());
    if (token->GetText() == "b") lastColumn = token->GetColumn();
  }
  EXPECT_EQ(kinds, (std::vector<rules::TokenCode>{101, 102, 103, 104, 105, 106, 200, 101, 106}));
  EXPECT_EQ(lastColumn, 20 + 8 + 1);  // "+" sits at column 19, the tab starts at 20
}

}  // namespace
