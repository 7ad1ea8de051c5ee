// Conditions on why the program runs and what its working memory holds.
#include <string>

#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {

// "CanExecuteRule" (value): the rule number has not been marked by "DeleteRule".
bool CanExecuteRule(CRuleInterpreter& in) {
  return !in.GetMemory().IsRuleExecuted(std::to_string(in.GetValue(nullptr)));
}

// "Mode" (Fact): the working memory holds the fact, spelt exactly so.
bool Mode(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  return in.GetMemory().HasFact(in.Cursor().TokenText());
}

}  // namespace rules::builtins
