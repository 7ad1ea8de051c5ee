// A reading position in a compiled rule program: the next token to deliver
// and the token delivered last. The interpreter keeps one
// per run, so the program itself never changes while it is read.
#pragma once

#include <cstddef>
#include <string>

#include "rules/rule_vocabulary.h"

class CRuleProgram;
class CRuleToken;

class CRuleCursor {
 public:
  /// At the first token of `program`, which must outlive the cursor; no
  /// current token.
  explicit CRuleCursor(const CRuleProgram& program);

  /// Delivers the next token (or, after Unget, the current one again), checks
  /// it against `expected` (see Expect) and returns its kind. At the end it
  /// delivers the end token, kind rules::kEndOfProgram, on every further call
  /// and reports nothing.
  rules::TokenCode NextToken(rules::TokenCode expected);

  /// Steps back onto the current token: the position becomes the current
  /// token's, so the next NextToken delivers it again (checked against its own
  /// expected kind) and GetPosition names it. Without a current token there is
  /// nothing to step back onto and the call does nothing.
  void Unget();

  /// Checks the current token against `expected`: 0 accepts anything, a class
  /// mask (rules::kLogicalClass, kBuiltinClass, kKeywordClass,
  /// kComparisonClass) any token carrying its bit, any other value only that
  /// exact kind. A mismatch is reported to the program as a compile error and
  /// gives false; the caller may go on as if it had matched. The end token and
  /// a missing current token are never reported (false unless `expected` is 0
  /// or rules::kEndOfProgram).
  bool Expect(rules::TokenCode expected) const;

  /// The current token, or null before the first NextToken.
  const CRuleToken* GetCurrent() const;
  /// A copy of the current token's text; empty without one or at the end.
  std::string TokenText() const;
  /// True when the next token to deliver is the end token.
  bool IsAtEnd() const;

  /// The position of the next token to deliver. Setting it (to a value read
  /// before) leaves the current token as it is, and a step back made before
  /// counts no more: the next token is the one at the new position. A
  /// position past the end stands at the end.
  std::size_t GetPosition() const { return position_; }
  void SetPosition(std::size_t position);
  /// Back to the first token.
  void Rewind() { SetPosition(0); }

  /// Ends the reading for good: every further NextToken delivers the end
  /// token, and SetPosition and Rewind do nothing. A run that must stop deep
  /// inside nested statements and built-ins (a nesting limit) stops its cursor,
  /// so every loop that reads, skips or re-reads tokens ends at once.
  void Stop();
  bool IsStopped() const { return stopped_; }

  const CRuleProgram& GetProgram() const { return *program_; }

 private:
  static constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

  const CRuleProgram* program_;
  std::size_t position_ = 0;
  std::size_t current_ = kNoToken;  // index of the current token; the token count for the end token
  bool stopped_ = false;
};
