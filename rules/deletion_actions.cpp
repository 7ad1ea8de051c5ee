// Deletion, naming and message actions.
#include <memory>
#include <string>

#include "rules/builtins.h"
#include "rules/message_item.h"
#include "rules/message_text.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {

// "AddMessage" (Kind "," message text): one item for the validation report.
void AddMessage(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  std::string kind = in.Cursor().TokenText();
  in.Cursor().NextToken(kOpComma);
  std::string text = ReadMessageText(in);
  in.GetMemory().AddMessage(std::make_unique<CMessageItem>(std::move(kind), std::move(text)));
}

}  // namespace rules::builtins
