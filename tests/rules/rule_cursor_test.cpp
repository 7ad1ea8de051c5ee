// Reading a compiled program (CRuleCursor): NextToken with the expected-kind
// rule (0, the four class masks, exact kinds), Unget, positions, Rewind and
// the end token. Faults covered: a class mask compared as an exact kind (or an
// exact kind as a mask), a mismatch not reported or not delivered anyway,
// Unget that skips the re-check, reading past the end that yields "nothing"
// forever or reports errors there, SetPosition moving the current token or
// keeping a step back made before, a stopped cursor that can be put back, and two readers of one program moving
// each other.
#include "rules/rule_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/rule_program.h"
#include "rules/rule_vocabulary.h"
#include "test_support.h"

namespace {

using rules::TokenCode;

class RuleCursorTest : public ::testing::Test {
 protected:
  RuleCursorTest() : program_(&prompt_, nullptr) {}

  void CompileText(const std::string& text) { program_.Compile("t.txt", text); }
  std::size_t Errors() const { return program_.GetCompileErrorCount(); }

  testsupport::CScriptedPrompt prompt_;
  CRuleProgram program_;
};

struct ExpectCase {
  const char* label;
  const char* token;  // the one token of the program
  TokenCode expected;
  bool accepted;
};

const std::vector<ExpectCase> kExpectCases = {
    {"1.1 zero accepts anything", "=junk", 0, true},
    {"1.2 zero accepts a keyword", "if", 0, true},
    {"2.1 keyword class", "HALT", rules::kKeywordClass, true},
    {"2.2 keyword class refuses a built-in", "Find", rules::kKeywordClass, false},
    {"2.3 built-in class", "Find", rules::kBuiltinClass, true},
    {"2.4 built-in class refuses an identifier", "find", rules::kBuiltinClass, false},
    {"2.5 logical class", "&&", rules::kLogicalClass, true},
    {"2.6 logical class refuses a comparison", "==", rules::kLogicalClass, false},
    {"2.7 comparison class", "!=", rules::kComparisonClass, true},
    {"2.8 comparison class refuses not", "!", rules::kComparisonClass, false},
    {"3.1 exact kind", "(", rules::kOpOpenParen, true},
    {"3.2 exact kind refuses another operator", ")", rules::kOpOpenParen, false},
    {"3.3 exact keyword", "EXIT", rules::kKwExit, true},
    {"3.4 exact keyword refuses another", "HALT", rules::kKwExit, false},
    {"3.5 identifier", "Rack", rules::kIdentifier, true},
    {"3.6 identifier refuses a keyword", "ForEach", rules::kIdentifier, false},
    {"3.7 integer", "12", rules::kInteger, true},
    {"3.8 integer refuses hexadecimal", "0x12", rules::kInteger, false},
    {"3.9 string", "\"s\"", rules::kString, true},
    // A combination of bits is no mask: it asks for exactly that kind.
    {"3.10 or of two masks is exact", "if", rules::kKeywordClass | rules::kBuiltinClass, false},
};

TEST_F(RuleCursorTest, NextTokenChecksTheExpectedKind) {
  for (const auto& c : kExpectCases) {
    SCOPED_TRACE(c.label);
    CompileText(c.token);
    CRuleCursor cursor(program_);
    const TokenCode kind = cursor.NextToken(c.expected);
    EXPECT_EQ(kind, program_.GetTokens()[0].GetKind());  // delivered either way
    EXPECT_EQ(Errors(), c.accepted ? 0u : 1u);
    EXPECT_EQ(cursor.Expect(c.expected), c.accepted);
  }
}

TEST_F(RuleCursorTest, MismatchIsReportedAndTheTokenStillDelivered) {
  CompileText("if\n( Retrun");
  CRuleCursor cursor(program_);
  EXPECT_EQ(cursor.NextToken(rules::kKwIf), rules::kKwIf);
  EXPECT_EQ(cursor.NextToken(rules::kOpOpenParen), rules::kOpOpenParen);
  EXPECT_EQ(cursor.NextToken(rules::kKwReturn), rules::kIdentifier);
  EXPECT_EQ(cursor.TokenText(), "Retrun");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text,
            "Compilation error in file t.txt line 2 with the word <<<Retrun>>>");
}

TEST_F(RuleCursorTest, UngetDeliversTheSameTokenAndChecksItAgain) {
  CompileText("EXIT ;");
  CRuleCursor cursor(program_);
  EXPECT_EQ(cursor.NextToken(0), rules::kKwExit);
  cursor.Unget();
  EXPECT_EQ(cursor.NextToken(rules::kOpSemicolon), rules::kKwExit);  // new kind, new check
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(cursor.NextToken(rules::kOpSemicolon), rules::kOpSemicolon);
  EXPECT_EQ(Errors(), 1u);
}

TEST_F(RuleCursorTest, UngetBeforeAnyTokenDoesNothing) {
  CompileText("a b");
  CRuleCursor cursor(program_);
  EXPECT_EQ(cursor.GetCurrent(), nullptr);
  EXPECT_EQ(cursor.TokenText(), "");
  cursor.Unget();
  EXPECT_EQ(cursor.NextToken(0), rules::kIdentifier);
  EXPECT_EQ(cursor.TokenText(), "a");
}

TEST_F(RuleCursorTest, ReadingPastTheEndGivesTheEndTokenForever) {
  CompileText("return EXIT ;");
  CRuleCursor cursor(program_);
  for (int i = 0; i < 3; ++i) cursor.NextToken(0);
  EXPECT_TRUE(cursor.IsAtEnd());
  // Expecting ")" at the end must neither report nor loop: every later read
  // is the end token, distinct from an unrecognised token's 0.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cursor.NextToken(rules::kOpCloseParen), rules::kEndOfProgram);
    EXPECT_EQ(cursor.TokenText(), "");
  }
  cursor.Unget();
  EXPECT_EQ(cursor.NextToken(rules::kOpSemicolon), rules::kEndOfProgram);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(cursor.GetPosition(), 3u);
  EXPECT_FALSE(cursor.Expect(rules::kOpCloseParen));
  EXPECT_TRUE(cursor.Expect(rules::kEndOfProgram));
}

TEST_F(RuleCursorTest, EmptyProgramStartsAtTheEnd) {
  CompileText("// nothing but a comment");
  CRuleCursor cursor(program_);
  EXPECT_TRUE(cursor.IsAtEnd());
  EXPECT_EQ(cursor.NextToken(rules::kKwReturn), rules::kEndOfProgram);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RuleCursorTest, PositionsReturnToATokenWithoutTouchingTheCurrentOne) {
  CompileText("ForEach ( RACK ) { x }");
  CRuleCursor cursor(program_);
  cursor.NextToken(rules::kKwForEach);
  cursor.NextToken(rules::kOpOpenParen);
  const std::size_t start = cursor.GetPosition();
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(cursor.NextToken(rules::kIdentifier), rules::kIdentifier);
  cursor.NextToken(rules::kOpCloseParen);

  cursor.SetPosition(start);
  EXPECT_EQ(cursor.TokenText(), ")");  // the current token stays
  EXPECT_EQ(cursor.NextToken(0), rules::kIdentifier);
  EXPECT_EQ(cursor.TokenText(), "RACK");

  // A step back names the token stepped back onto, and a position set after
  // it wins: re-reading an argument text must not start with a stale token.
  cursor.Unget();
  EXPECT_EQ(cursor.GetPosition(), start);
  cursor.SetPosition(0);
  EXPECT_EQ(cursor.NextToken(0), rules::kKwForEach);

  cursor.SetPosition(99);
  EXPECT_TRUE(cursor.IsAtEnd());
  EXPECT_EQ(cursor.NextToken(0), rules::kEndOfProgram);
}

TEST_F(RuleCursorTest, RewindGoesBackToTheFirstToken) {
  CompileText("a b");
  CRuleCursor cursor(program_);
  cursor.NextToken(0);
  cursor.NextToken(0);
  cursor.NextToken(0);  // the end
  cursor.Rewind();
  EXPECT_EQ(cursor.GetPosition(), 0u);
  EXPECT_EQ(cursor.NextToken(0), rules::kIdentifier);
  EXPECT_EQ(cursor.TokenText(), "a");
}

TEST_F(RuleCursorTest, StoppedCursorDeliversOnlyTheEnd) {
  // A run stopped deep inside nested reads must not be revived by an outer
  // loop that puts the cursor back to re-read an argument text.
  CompileText("a ( b )");
  CRuleCursor cursor(program_);
  cursor.NextToken(0);
  cursor.NextToken(0);
  cursor.Stop();
  EXPECT_TRUE(cursor.IsStopped());
  EXPECT_EQ(cursor.GetCurrent()->GetKind(), rules::kEndOfProgram);
  cursor.Unget();
  cursor.SetPosition(0);
  cursor.Rewind();
  EXPECT_EQ(cursor.NextToken(rules::kIdentifier), rules::kEndOfProgram);
  EXPECT_EQ(cursor.NextToken(0), rules::kEndOfProgram);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RuleCursorTest, TwoCursorsOfOneProgramAreIndependent) {
  // A nested run reads the same program from its start while the outer run
  // is half way; the outer run must go on where it was.
  CompileText("if ( x ) return 5 ;");
  CRuleCursor outer(program_);
  outer.NextToken(rules::kKwIf);
  outer.NextToken(rules::kOpOpenParen);
  {
    CRuleCursor inner(program_);
    while (inner.NextToken(0) != rules::kEndOfProgram) {
    }
    inner.Unget();
  }
  EXPECT_EQ(outer.NextToken(rules::kIdentifier), rules::kIdentifier);
  EXPECT_EQ(outer.TokenText(), "x");
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
