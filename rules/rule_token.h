// One token of a compiled rule program.
#pragma once

#include <string_view>

#include "rules/rule_vocabulary.h"

class CRuleToken {
 public:
  CRuleToken(rules::TokenCode kind, int line, std::string_view text)
      : kind_(kind), line_(line), text_(text) {}

  /// A token kind, an operator, keyword or built-in code, rules::kUnrecognised
  /// for a token the language does not know, or rules::kEndOfProgram.
  rules::TokenCode GetKind() const { return kind_; }
  /// Line of the token in its file, from 1.
  int GetLine() const { return line_; }
  /// The text as written; strings without their quotes and with each tilde
  /// turned into a line feed. A view into the program's text, valid as long
  /// as the program is and until it is loaded again.
  std::string_view GetText() const { return text_; }

 private:
  rules::TokenCode kind_;
  int line_;
  std::string_view text_;
};
