// The text arguments of "AddMessage", "ShowError" and "AskUser": a message
// key and its parameters, finished through the document's message texts, and
// the object texts that name a component of the working memory in them.
#pragma once

#include <string>

class CRuleInterpreter;

namespace rules {

/// message text: key { "," parameter }. A parameter is "AUXILIAR" "("
/// message text ")" (the finished nested text), "NAME" "(" object text ")",
/// "COMPONENT_ADDED_NAME" "," Name (two parameters: the new component's
/// description and the reserved-space count), "RESERVED_SPACES" (half the
/// reserved spaces of the memory's first "EIASPACE" component), "PREFERENCESTR"
/// (the rack preferences' summary), or any other token, whose text is taken as
/// it stands. The first token after the parameters that is not "," is stepped
/// back onto. The key's text gets the parameters in place of its "%s" words; a
/// key the message texts lack, or a count that differs, gives their default
/// text, as does a run without a configuration.
std::string ReadMessageText(CRuleInterpreter& in);

/// object text: keyword "," Name, Name a type or "RESULT". "LOCATION_NAME"
/// (a rack's name, anything else's location), "SHORT_NAME" (description),
/// "LONG_NAME" (tooltip), "EIA_LOWER_LIMIT" and "EIA_HIGHER_LIMIT" (the EIA
/// position in rack units, up to 7 significant digits) of the memory's object
/// of that name; "COMPONENT_ADDED_NAME" the description of the first new
/// component of the type; "SIMPLE_DATA_PN" and "SIMPLE_DATA_NAME" of the
/// current option item. Empty for a missing object or another keyword.
std::string ReadObjectText(CRuleInterpreter& in);

/// Half the number of reserved spaces of the memory's first "EIASPACE"
/// component; 0 without one.
int ReservedSpaceCount(const CRuleInterpreter& in);

}  // namespace rules
