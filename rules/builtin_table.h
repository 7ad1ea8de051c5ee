// The dispatch table of the built-ins: for each built-in code the condition or
// the action that implements it. Names the table does not know (built-ins yet
// to be written, "PlaceWithAuto", "FilterByBay") do nothing when they are
// called, and a condition written as a statement is no action.
#pragma once

#include "rules/rule_vocabulary.h"

class CRuleInterpreter;

namespace rules {

using ConditionFunction = bool (*)(CRuleInterpreter&);
using ActionFunction = void (*)(CRuleInterpreter&);

/// The condition of built-in `code`, or null when the code names no condition
/// that is implemented.
ConditionFunction FindCondition(TokenCode code);
/// The action of built-in `code`, or null when the code names no action that
/// is implemented.
ActionFunction FindAction(TokenCode code);

}  // namespace rules
