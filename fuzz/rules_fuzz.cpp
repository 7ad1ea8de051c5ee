// Rule programs: a rule file compiled, then walked with the reading cursor the
// interpreter uses: every token read against an expected kind taken in turn
// from the language's classes and words, with steps back, jumps to positions
// read before and rewinds, so that every compile-error report is formatted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/prompt.h"
#include "rules/rule_cursor.h"
#include "rules/rule_program.h"
#include "rules/rule_token.h"
#include "rules/rule_vocabulary.h"

namespace {

constexpr rules::TokenCode kExpected[] = {
    0,
    rules::kEndOfProgram,
    rules::kLogicalClass,
    rules::kBuiltinClass,
    rules::kKeywordClass,
    rules::kComparisonClass,
    rules::kIdentifier,
    rules::kString,
    rules::kInteger,
    rules::kReal,
    rules::kHexNumber,
    rules::kOpOpenParen,
    rules::kOpCloseParen,
    rules::kOpSemicolon,
    rules::kKwIf,
    rules::kKwReturn,
};
constexpr std::size_t kExpectedCount = sizeof(kExpected) / sizeof(kExpected[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::CSilentPrompt prompt;
  CRuleProgram program(&prompt, &fuzz::NullLog());
  program.Compile("Rules\\Fuzz.txt", fuzz::AsText(data, size));
  CRuleCursor cursor(program);
  std::size_t mark = 0;
  // Twice the tokens and a little more: every token, every step back, the end.
  const std::size_t steps = 2 * program.GetTokenCount() + 8;
  for (std::size_t step = 0; step < steps; ++step) {
    const rules::TokenCode kind = cursor.NextToken(kExpected[step % kExpectedCount]);
    (void)cursor.TokenText();
    if (kind == rules::kEndOfProgram) {
      fuzz::Check(cursor.IsAtEnd(), "the end token is delivered at the end");
      break;
    }
    if (step % 7 == 3) cursor.Unget();
    if (step % 11 == 5) mark = cursor.GetPosition();
    if (step % 13 == 9) cursor.SetPosition(mark);
  }
  cursor.Rewind();
  for (std::size_t i = 0; i < program.GetTokenCount(); ++i) (void)program.TokenAt(i);
  (void)program.TokenAt(program.GetTokenCount() + 1);
  return 0;
}
