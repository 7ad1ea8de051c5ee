// The condition and action built-ins, one function each, grouped by the file
// that implements them. Every one follows the interpreter's calling
// convention: the dispatcher has read the name and "(", the built-in reads its
// own arguments through the interpreter, and the dispatcher then expects ")"
// (and ";" after an action). A condition answers true or false; an action
// leaves its effects in the configuration and the working memory.
//
// A new built-in is a function here and one row of the table in
// builtin_table.cpp.
#pragma once

class CRuleInterpreter;

namespace rules::builtins {

// context_conditions.cpp: why the program runs and what its memory holds.
bool CanExecuteRule(CRuleInterpreter& in);
bool Mode(CRuleInterpreter& in);

// memory_actions.cpp: actions on the working memory and on catalog rows.
void DeleteRule(CRuleInterpreter& in);

// deletion_actions.cpp: deletion, naming and message actions.
void AddMessage(CRuleInterpreter& in);

}  // namespace rules::builtins
