#include "rules/message_text.h"

#include <vector>

#include "foundation/message_list.h"
#include "model/model_services.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"

namespace rules {

std::string ReadMessageText(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  const std::string key = cursor.TokenText();
  std::vector<std::string> params;
  while (cursor.NextToken(0) == kOpComma) {
    if (cursor.NextToken(0) == kKwAuxiliar) {
      const CRuleInterpreter::NestingScope scope(in);
      if (!scope) break;
      cursor.NextToken(kOpOpenParen);
      params.push_back(ReadMessageText(in));
      cursor.NextToken(kOpCloseParen);
    } else {
      params.push_back(cursor.TokenText());
    }
  }
  cursor.Unget();

  if (const CModelServices* services = in.GetServices())
    return services->FormatMessageText(key, params);
  return CMessageList::kDefaultText;
}

}  // namespace rules
