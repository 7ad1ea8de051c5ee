#include "rules/rule_interpreter.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

#include "foundation/log_file.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "rules/builtin_table.h"
#include "model/object_ref.h"
#include "rules/rule_cursor.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"
#include "rules/rule_token.h"

namespace {

// A return's value keeps its low fifteen bits; a value whose bits are all 0
// there starts the program over like a return of 0.
constexpr int kReturnMask = 0x7FFF;
constexpr int kExitCode = 7;
constexpr int kHaltCode = 8;

// Runs active on this thread, and the levels of statements and conditions
// they nest, across interpreters: built-ins start nested runs on interpreters
// of their own, and all of them share one stack.
thread_local int activeRuns = 0;
thread_local int nestingDepth = 0;

class ActiveRun {
 public:
  ActiveRun() { ++activeRuns; }
  ~ActiveRun() { --activeRuns; }
  ActiveRun(const ActiveRun&) = delete;
  ActiveRun& operator=(const ActiveRun&) = delete;
};

// An integer literal holds digits only; one too long for an int counts as the
// largest int rather than wrapping round to some other code.
int ParseInteger(std::string_view digits) {
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range || value > INT_MAX) return INT_MAX;
  return error == std::errc() ? static_cast<int>(value) : 0;
}

}  // namespace

// What one run keeps beside its cursor.
CRuleInterpreter::CRuleInterpreter(CConfiguration* configuration)
    : configuration_(configuration), memory_(std::make_unique<CRuleMemory>()) {}

CRuleInterpreter::~CRuleInterpreter() = default;

std::unique_ptr<CRuleMemory> CRuleInterpreter::SetMemory(std::unique_ptr<CRuleMemory> memory) {
  if (!memory) memory = std::make_unique<CRuleMemory>();
  return std::exchange(memory_, std::move(memory));
}

void CRuleInterpreter::ClearMemory() { memory_->Clear(); }

void CRuleInterpreter::AddFact(const std::string& name) { memory_->AddFact(name); }

void CRuleInterpreter::AddFacts(const std::vector<std::string>& facts) {
  for (const std::string& fact : facts) memory_->AddFact(fact);
}

void CRuleInterpreter::AddObject(CVisualObject* object) { memory_->AddObject(object); }
void CRuleInterpreter::AddNewComponent(IComponent* component) {
  memory_->AddNewComponent(component);
}
void CRuleInterpreter::SetCreatedComponent(IComponent* component) {
  memory_->SetCreatedComponent(component);
}
void CRuleInterpreter::SetSelected(IComponent* component) { memory_->SetSelected(component); }
void CRuleInterpreter::AddDeleted(IComponent* component) { memory_->AddDeleted(component); }
const std::vector<const CTBase*>& CRuleInterpreter::GetCompatible() const {
  return memory_->GetCompatible();
}
void CRuleInterpreter::AddConnectionRecord(CConnectionInfo* record) {
  memory_->AddConnectionRecord(record);
}
void CRuleInterpreter::ClearConnectionRecords() { memory_->ClearConnectionRecords(); }

CModelServices* CRuleInterpreter::GetServices() const {
  return configuration_ != nullptr ? &configuration_->GetServices() : nullptr;
}

IDocServices* CRuleInterpreter::GetDocument() const {
  return configuration_ != nullptr ? configuration_->GetDocument() : nullptr;
}

const CRuleProgram* CRuleInterpreter::GetProgram() const {
  return run_ != nullptr ? run_->program : nullptr;
}

// ---- Runs ------------------------------------------------------------------

int CRuleInterpreter::Run(const CRuleProgram& program) {
  if (activeRuns >= kMaxRunDepth) {
    if (CLogFile* log = program.GetLog())
      log->Log(CLogFile::kError, "CRuleInterpreter::Run %s not run: more than %d runs nested",
               program.GetFileName(), kMaxRunDepth);
    return kRunFailed;
  }
  const ActiveRun active;
  CRuleCursor cursor(program);
  RunState state{&program, false, {}};
  // A built-in may run a program on this very interpreter; the outer run then
  // goes on with its own cursor, however this one ends.
  struct Restore {
    CRuleInterpreter& self;
    CRuleCursor* cursor;
    RunState* run;
    ~Restore() {
      self.cursor_ = cursor;
      self.run_ = run;
    }
  } restore{*this, std::exchange(cursor_, &cursor), std::exchange(run_, &state)};

  try {
    return RunStatements();
  } catch (const std::exception& e) {
    // A catalog value of the wrong type, say: the run ends as a failure and
    // the owner goes on with the configuration as the rules left it.
    Fail(foundation::Format("stopped by an error: %s", e.what()));
    return kRunFailed;
  }
}

int CRuleInterpreter::RunStatements() {
  for (int restarts = 0;;) {
    const Outcome outcome = ExecuteStatement();
    if (run_->failed) return kRunFailed;
    if (PassedEnd()) {
      Fail("ran past its last token");
      return kRunFailed;
    }
    if (!outcome.returned) continue;
    if (outcome.value != 0) return outcome.value;
    if (++restarts > kMaxRestarts) {
      Fail("kept starting over; stopped after the limit of restarts");
      return kRunFailed;
    }
    cursor_->Rewind();
  }
}

bool CRuleInterpreter::PassedEnd() const {
  const CRuleToken* token = cursor_->GetCurrent();
  return token != nullptr && token->GetKind() == rules::kEndOfProgram;
}

void CRuleInterpreter::Fail(std::string_view reason) {
  if (run_ == nullptr || run_->failed) return;
  run_->failed = true;
  LogError(reason);
  cursor_->Stop();
}

void CRuleInterpreter::LogError(std::string_view text) const {
  const CRuleProgram* program = GetProgram();
  if (program == nullptr || program->GetLog() == nullptr) return;
  const CRuleToken* token = cursor_->GetCurrent();
  const int line = token != nullptr ? token->GetLine() : 1;
  program->GetLog()->Log(CLogFile::kError, "CRuleInterpreter::Run %s: %s (line %d)",
                         program->GetFileName(), text, line);
}

CRuleInterpreter::NestingScope::NestingScope(CRuleInterpreter& interpreter)
    : interpreter_(interpreter), entered_(true) {
  if (nestingDepth >= kMaxNesting) {
    entered_ = false;
    interpreter_.Fail(
        foundation::Format("nested deeper than the limit of %d; run stopped", kMaxNesting));
    return;
  }
  ++nestingDepth;
}

CRuleInterpreter::NestingScope::~NestingScope() {
  if (entered_) --nestingDepth;
}

// ---- Statements --------------------------------------------------------------

// statement: if | block | for-each | return | action call | any other token
CRuleInterpreter::Outcome CRuleInterpreter::ExecuteStatement() {
  const NestingScope scope(*this);
  if (!scope) return {};
  const rules::TokenCode kind = cursor_->NextToken(0);
  switch (kind) {
    case rules::kKwIf:
      cursor_->Unget();
      return ExecuteIf();
    case rules::kOpOpenBrace:
      cursor_->Unget();
      return ExecuteBlock();
    case rules::kKwForEach:
      cursor_->Unget();
      ExecuteForEach();
      return {};
    case rules::kKwReturn: {
      const int value = GetValue(nullptr);
      cursor_->NextToken(rules::kOpSemicolon);
      return {true, value & kReturnMask};
    }
    default:
      if ((kind & rules::kBuiltinClass) != 0) {
        cursor_->Unget();
        ExecuteAction();
      }
      // Stray ";", "}", identifiers, strings and unrecognised tokens are read
      // and ignored, as is the end token (the run notices it).
      return {};
  }
}

// if: "if" "(" condition ")" statement  (no else; a false condition skips a
// braced block)
CRuleInterpreter::Outcome CRuleInterpreter::ExecuteIf() {
  cursor_->NextToken(rules::kKwIf);
  cursor_->NextToken(rules::kOpOpenParen);
  const bool holds = EvaluateCondition();
  cursor_->NextToken(rules::kOpCloseParen);
  if (holds) return ExecuteStatement();
  SkipBlock();
  return {};
}

// block: "{" statements "}"
CRuleInterpreter::Outcome CRuleInterpreter::ExecuteBlock() {
  cursor_->NextToken(rules::kOpOpenBrace);
  for (;;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kOpCloseBrace || kind == rules::kEndOfProgram) return {};
    cursor_->Unget();
    const Outcome outcome = ExecuteStatement();
    if (outcome.returned) return outcome;
  }
}

void CRuleInterpreter::SkipBlock() {
  // A token other than "{" is reported and counts as the opening brace, so an
  // unbraced statement is skipped up to the first "}" left unmatched after it.
  if (cursor_->NextToken(rules::kOpOpenBrace) == rules::kEndOfProgram) return;
  for (int depth = 1; depth > 0;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kEndOfProgram) return;
    if (kind == rules::kOpOpenBrace) ++depth;
    if (kind == rules::kOpCloseBrace) --depth;
  }
}

// for-each: "ForEach" "(" "SIMPLE_DATA" ")" block | "ForEach" "(" selection ")" block
void CRuleInterpreter::ExecuteForEach() {
  cursor_->NextToken(rules::kKwForEach);
  cursor_->NextToken(rules::kOpOpenParen);
  const std::size_t start = cursor_->GetPosition();
  if (cursor_->NextToken(0) == rules::kKwSimpleData) {
    const std::vector<CSimpleData*> items = memory_->GetOptionItems();
    cursor_->NextToken(rules::kOpCloseParen);
    RunBody(items.size(), [&](std::size_t i) {
      memory_->SetCurrentOptionItem(items[i]);
      return true;
    });
    return;
  }
  std::vector<CVisualObject*> selected;
  SelectObjects(selected, start);
  cursor_->NextToken(rules::kOpCloseParen);
  // The body may destroy objects selected for later passes; those passes are
  // left out rather than handed a dangling RESULT.
  std::vector<CObjectRef> refs(selected.begin(), selected.end());
  RunBody(refs.size(), [&](std::size_t i) {
    CVisualObject* object = refs[i].Get();
    if (object == nullptr) return false;
    memory_->SetResult(object);
    return true;
  });
}

template <class Each>
void CRuleInterpreter::RunBody(std::size_t passes, Each&& setUp) {
  const std::size_t body = cursor_->GetPosition();
  bool ranToTheEnd = false;
  for (std::size_t i = 0; i < passes; ++i) {
    if (!setUp(i)) continue;
    cursor_->SetPosition(body);
    ranToTheEnd = !ExecuteBlock().returned;
    if (run_->failed || PassedEnd()) return;
  }
  // Without a pass, or after a pass that a return ended inside the body, the
  // run goes on after the body's closing brace.
  if (!ranToTheEnd) {
    cursor_->SetPosition(body);
    SkipBlock();
  }
}

// action call: action name "(" arguments ")" ";"
void CRuleInterpreter::ExecuteAction() {
  const rules::TokenCode code = cursor_->NextToken(rules::kBuiltinClass);
  cursor_->NextToken(rules::kOpOpenParen);
  // A condition's name, or a name no dispatcher knows, does nothing here; its
  // arguments then fail the checks below.
  if (const rules::ActionFunction action = rules::FindAction(code)) action(*this);
  cursor_->NextToken(rules::kOpCloseParen);
  cursor_->NextToken(rules::kOpSemicolon);
}

// ---- Conditions --------------------------------------------------------------

// condition: term { ("||" | "&&") term }
bool CRuleInterpreter::EvaluateCondition() {
  bool value = EvaluateTerm();
  for (;;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kOpOr) {
      const bool term = EvaluateTerm();
      value = value || term;
    } else if (kind == rules::kOpAnd) {
      const bool term = EvaluateTerm();
      value = value && term;
    } else {
      cursor_->Unget();
      return value;
    }
  }
}

// term: ["!"] ( "(" condition ")" | condition name "(" arguments ")" )
bool CRuleInterpreter::EvaluateTerm() {
  bool negate = false;
  rules::TokenCode kind = cursor_->NextToken(0);
  for (; kind == rules::kOpNot; kind = cursor_->NextToken(0)) negate = !negate;
  bool value = false;
  if (kind == rules::kOpOpenParen) {
    const NestingScope scope(*this);
    if (!scope) return false;
    value = EvaluateCondition();
    cursor_->NextToken(rules::kOpCloseParen);
  } else {
    cursor_->Unget();
    value = EvaluateBuiltin();
  }
  return value != negate;
}

bool CRuleInterpreter::EvaluateBuiltin() {
  const rules::TokenCode code = cursor_->NextToken(rules::kBuiltinClass);
  cursor_->NextToken(rules::kOpOpenParen);
  const rules::ConditionFunction condition = rules::FindCondition(code);
  const bool value = condition != nullptr && condition(*this);
  cursor_->NextToken(rules::kOpCloseParen);
  return value;
}

// ---- Values and comparisons --------------------------------------------------

// value: integer | "EXIT" | "HALT" | "EIA_LOWER_LIMIT" | "EIA_HIGHER_LIMIT"
int CRuleInterpreter::GetValue(const CVisualObject* object) {
  // Millimetres truncated towards zero, as the value of a real number is.
  return static_cast<int>(GetRealValue(object));
}

double CRuleInterpreter::GetRealValue(const CVisualObject* object) {
  const auto* component =
      object != nullptr && object->IsA("COMPONENT", false) ? dynamic_cast<const IComponent*>(object)
                                                           : nullptr;
  switch (cursor_->NextToken(0)) {
    case rules::kInteger:
      return ParseInteger(cursor_->GetCurrent()->GetText());
    case rules::kKwExit:
      return kExitCode;
    case rules::kKwHalt:
      return kHaltCode;
    case rules::kKwEiaLowerLimit:
      return component != nullptr ? component->GetEiaLPos() : 0.0;
    case rules::kKwEiaHigherLimit:
      return component != nullptr ? component->GetEiaHPos() : 0.0;
    default:
      return 0.0;
  }
}

// comparison: [ ("==" | "<" | "<=" | ">" | ">=") value ]
bool CRuleInterpreter::CompareInt(int n, const CVisualObject* object) {
  switch (cursor_->NextToken(0)) {
    case rules::kOpEqual:
      return n == GetValue(object);
    case rules::kOpLess:
      return n < GetValue(object);
    case rules::kOpLessEqual:
      return n <= GetValue(object);
    case rules::kOpGreater:
      return n > GetValue(object);
    case rules::kOpGreaterEqual:
      return n >= GetValue(object);
    default:
      cursor_->Unget();  // "!=" too: it is no comparison here
      return n != 0;
  }
}

bool CRuleInterpreter::CompareReal(double x, int decimals, const CVisualObject* object) {
  const double scale = std::pow(10.0, decimals);
  const double a = std::trunc(x * scale);
  const auto scaled = [&] { return std::trunc(GetRealValue(object) * scale); };
  switch (cursor_->NextToken(0)) {
    case rules::kOpEqual:
      return a == scaled();
    case rules::kOpLess:
      return a < scaled();
    case rules::kOpLessEqual:
      return a <= scaled();
    case rules::kOpGreater:
      return a > scaled();
    case rules::kOpGreaterEqual:
      return a >= scaled();
    default:
      cursor_->Unget();
      return x != 0.0;
  }
}

// ---- Skipping ----------------------------------------------------------------

void CRuleInterpreter::SkipArguments() {
  for (int depth = 1;;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kEndOfProgram) return;
    if (kind == rules::kOpOpenParen) ++depth;
    if (kind == rules::kOpCloseParen && --depth == 0) {
      cursor_->Unget();
      return;
    }
  }
}

void CRuleInterpreter::SkipToCloseOrComma() {
  for (;;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kEndOfProgram || kind == rules::kOpCloseParen || kind == rules::kOpComma)
      return;
  }
}
