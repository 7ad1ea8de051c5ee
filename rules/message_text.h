// The message-text argument of "AddMessage", "ShowError" and "AskUser": a
// message key and its parameters, finished through the document's message
// texts.
#pragma once

#include <string>

class CRuleInterpreter;

namespace rules {

/// message text: key { "," parameter }. A parameter is "AUXILIAR" "(" message
/// text ")" (the finished nested text) or any other token, whose text is
/// taken as it stands. The first token after the parameters that is not ","
/// is stepped back onto. The key's text gets the parameters in place of its
/// "%s" words; a key the message texts lack, or a count that differs, gives
/// their default text, as does a run without a document.
std::string ReadMessageText(CRuleInterpreter& in);

}  // namespace rules
