// Actions on the working memory and on catalog rows.
#include <string>

#include "rules/builtins.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {

// "DeleteRule" (value): marks the rule number as executed for the rest of the
// run, restarts included.
void DeleteRule(CRuleInterpreter& in) {
  in.GetMemory().MarkRuleExecuted(std::to_string(in.GetValue(nullptr)));
}

}  // namespace rules::builtins
