/*
 * Walks a rule program by two indices: position_ is the token to deliver next, current_ the one
 * delivered last. Callers look ahead by calling NextToken and then Unget, which copies current_
 * back, so only one token can be given back.
 */
#include "rules/rule_cursor.h"

#include "rules/rule_program.h"

namespace {

bool IsClassMask(rules::TokenCode expected) {
  return expected == rules::kLogicalClass || expected == rules::kBuiltinClass ||
         expected == rules::kKeywordClass || expected == rules::kComparisonClass;
}

bool Matches(rules::TokenCode kind, rules::TokenCode expected) {
  if (expected == 0) return true;
  return IsClassMask(expected) ? (kind & expected) != 0 : kind == expected;
}

}  // namespace

CRuleCursor::CRuleCursor(const CRuleProgram& program) : program_(&program) {}

rules::TokenCode CRuleCursor::NextToken(rules::TokenCode expected) {
  current_ = position_;  // the token count when at the end: the end token
  // With three tokens, the third read leaves current_ at 2 and position_ at 3; further reads keep
  // both at 3.
  if (position_ < program_->GetTokenCount()) ++position_;
  Expect(expected);
  return program_->TokenAt(current_).GetKind();
}

void CRuleCursor::Unget() {
  if (current_ != kNoToken && !stopped_) position_ = current_;
}

bool CRuleCursor::Expect(rules::TokenCode expected) const {
  if (current_ == kNoToken) return expected == 0;
  const CRuleToken& token = program_->TokenAt(current_);
  if (token.GetKind() == rules::kEndOfProgram)
    return expected == 0 || expected == rules::kEndOfProgram;
  if (Matches(token.GetKind(), expected)) return true;
  program_->ReportCompileError(token);
  return false;
}

const CRuleToken* CRuleCursor::GetCurrent() const {
  return current_ == kNoToken ? nullptr : &program_->TokenAt(current_);
}

std::string CRuleCursor::TokenText() const {
  return current_ == kNoToken ? std::string() : std::string(program_->TokenAt(current_).GetText());
}

bool CRuleCursor::IsAtEnd() const { return position_ >= program_->GetTokenCount(); }

void CRuleCursor::SetPosition(std::size_t position) {
  if (stopped_) return;
  // current_ stays on the old token, so an Unget before the next NextToken would undo this jump.
  position_ = position < program_->GetTokenCount() ? position : program_->GetTokenCount();
}

void CRuleCursor::Stop() {
  stopped_ = true;
  position_ = program_->GetTokenCount();
  // Moved as well, so that Expect and TokenText see the end token even before another NextToken.
  current_ = position_;  // the end token
}
