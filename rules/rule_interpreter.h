// The run of one rule program against a configuration and a working memory.
// The interpreter walks the program's token list directly (there is no syntax
// tree): statement by statement, evaluating conditions as it meets them and
// calling the built-ins through one dispatch table (rules/builtin_table.h).
// A rule that returns 0 starts the program over with the memory kept; any
// other return ends the run with that code.
//
// Built-ins read their own arguments through the operations below, following
// one calling convention: the dispatcher has read the name and "(" and expects
// ")" afterwards (and ";" after an action). Every reading loop stops at the end
// token (rules::kEndOfProgram), so no program can make a run hang.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/rule_vocabulary.h"

class CConfiguration;
class CConnectionInfo;
class CLogFile;
class CModelServices;
class CRuleCursor;
class CRuleMemory;
class CRuleProgram;
class CTBase;
class CVisualObject;
class IComponent;
class IDocServices;

class CRuleInterpreter {
 public:
  /// The result of a run that did not end with a return of its own: it ran
  /// past its last token, met a nesting limit, restarted too often or was
  /// stopped by an exception. Never a value a return can give (those are 1 to
  /// 0x7FFF), nor 7 or 8.
  static constexpr int kRunFailed = -1;
  /// Restarts (returns of 0) one run may make; correct programs end long before.
  static constexpr int kMaxRestarts = 10000;
  /// Runs that may be active at once on this thread, counting those that
  /// built-ins start on other interpreters; the deeper one fails.
  static constexpr int kMaxRunDepth = 64;
  /// Statements, parenthesised conditions and nested argument forms the runs
  /// of this thread may nest together (a nested run counts on from the level
  /// of the statement that started it); deeper nesting stops the run instead
  /// of exhausting the stack.
  static constexpr int kMaxNesting = 200;

  /// A run on `configuration` (not owned, may be null for programs that touch
  /// no model) with a new, empty working memory.
  explicit CRuleInterpreter(CConfiguration* configuration);
  virtual ~CRuleInterpreter();
  CRuleInterpreter(const CRuleInterpreter&) = delete;
  CRuleInterpreter& operator=(const CRuleInterpreter&) = delete;

  // ---- For the owners ------------------------------------------------------

  /// Runs `program` from its first token until a rule returns a value other
  /// than 0: 7 for "EXIT", 8 for "HALT", else the value returned (masked to
  /// 0x7FFF). kRunFailed, with a log entry, for a run that reads past the last
  /// token, nests too deep, restarts more than kMaxRestarts times or is
  /// stopped by an exception of a built-in (which does not pass Run). The
  /// working memory keeps what the run left in it. Re-entrant: a built-in may
  /// run another program (or the same one) on this interpreter; each run
  /// reads with its own cursor.
  int Run(const CRuleProgram& program);

  CRuleMemory& GetMemory() { return *memory_; }
  const CRuleMemory& GetMemory() const { return *memory_; }
  /// Puts `memory` (null: a new, empty one) in place of the current one and
  /// hands the old one back.
  std::unique_ptr<CRuleMemory> SetMemory(std::unique_ptr<CRuleMemory> memory);
  /// Empties the memory as CRuleMemory::Clear does.
  void ClearMemory();
  /// Records a fact; every string of `facts` in order.
  void AddFact(const std::string& name);
  void AddFacts(const std::vector<std::string>& facts);
  /// Forwarders to the working memory, for the owners that fill it.
  void AddObject(CVisualObject* object);
  void AddNewComponent(IComponent* component);
  void SetCreatedComponent(IComponent* component);
  void SetSelected(IComponent* component);
  void AddDeleted(IComponent* component);
  const std::vector<const CTBase*>& GetCompatible() const;
  /// Puts `record` (not owned) at the head of the connection records.
  void AddConnectionRecord(CConnectionInfo* record);
  void ClearConnectionRecords();

  /// The configuration the rules work on; null when none was given.
  CConfiguration* GetConfiguration() const { return configuration_; }
  /// The configuration's services object: message texts, questions, error
  /// boxes, settings and the rule manager; null without a configuration.
  CModelServices* GetServices() const;
  /// The document, reached through the configuration; null without one.
  IDocServices* GetDocument() const;

  // ---- For the built-ins ---------------------------------------------------

  /// The reading position of the run in progress. Only valid inside Run.
  CRuleCursor& Cursor() { return *cursor_; }
  /// The program of the run in progress, or null outside a run.
  const CRuleProgram* GetProgram() const;

  /// value: an integer literal, "EXIT" (7), "HALT" (8), "EIA_LOWER_LIMIT" or
  /// "EIA_HIGHER_LIMIT" (the EIA position of `object`, a component, in
  /// millimetres, truncated; 0 without one). Any other token is consumed and
  /// gives 0; so do hexadecimal and real literals.
  int GetValue(const CVisualObject* object);
  /// The same forms as a real number (the millimetres untruncated).
  double GetRealValue(const CVisualObject* object);
  /// comparison: "==", "<", "<=", ">" or ">=" and a value (read with
  /// `object`), applied to `n`. Any other token, "!=" among them, is stepped
  /// back onto and the answer is n != 0.
  bool CompareInt(int n, const CVisualObject* object);
  /// As CompareInt, both sides scaled by 10^decimals and truncated before they
  /// are compared; without an operator x != 0.0.
  bool CompareReal(double x, int decimals, const CVisualObject* object);

  /// condition: terms joined by "||" and "&&" of equal precedence, from the
  /// left. Every term is evaluated, whatever the value so far, so built-ins
  /// with effects have them in every term.
  bool EvaluateCondition();

  /// selection: filter [ "[" qualifier { "," qualifier } "]" ], read from
  /// `start`. The candidates are the memory's "SUITE" objects, then its
  /// "FLOOR" objects, then its components; those that pass the filter are
  /// appended in that order, or, with qualifiers, once for every qualifier
  /// that holds for them. Without a candidate the selection is read (and
  /// selects nothing) so that what follows it, a comparison say, is read next.
  void SelectObjects(std::vector<CVisualObject*>& out, std::size_t start);
  /// Whether the selection at `start` selects anything, when a filter of type
  /// names joined by "||" alone is read there and neither qualifiers nor a
  /// comparison follow it; the cursor then stands where SelectObjects leaves
  /// it. Empty, with the cursor back at `start`, for any other selection.
  std::optional<bool> SelectsAny(std::size_t start);
  /// filter: ["!"] term { ("||" | "&&") ["!"] term }, a term a type name or
  /// "FWD_EXT" (a forward extension above 0). True when it holds for `object`
  /// (a null object fails every term); `searchChildren` also asks held
  /// components for the type. Any other token fails its term and is stepped
  /// back onto.
  bool MatchFilter(const CVisualObject* object, bool searchChildren);
  /// Appends `object` to `out` once for every qualifier that holds for it:
  /// "AVAILABLECON" "," ("NATIVECONN" | "ADAPTERCONN") "(" type comparison ")",
  /// "USEDCON" "(" type comparison ")" and "POSITION" "(" ("YPOSITION" |
  /// "XPOSITION" | "ZPOSITION") comparison ")", separated by ",".
  void ApplyQualifiers(std::vector<CVisualObject*>& out, CVisualObject* object);
  /// The memory's components that pass the filter at the cursor, in list
  /// order (areas left out); the filter is read in any case.
  std::vector<IComponent*> SelectComponents();
  /// The catalog height units of what SelectComponents would answer, summed,
  /// when the filter at the cursor is one type name alone; the cursor then
  /// stands where SelectComponents leaves it. Empty, with the cursor where it
  /// was, for any other filter.
  std::optional<int> SelectedHeightUnits();
  /// The first component SelectComponents would answer for which `pass`
  /// holds; null when none. The filter is read as SelectComponents reads it.
  IComponent* FindComponent(const std::function<bool(const IComponent&)>& pass);
  /// Appends each component of `in` that passes the filter at the cursor (put
  /// back before each); afterwards the cursor stands after the filter. With
  /// `in` empty the filter is not read.
  void FilterList(std::span<IComponent* const> in, std::vector<IComponent*>& out);
  /// True when a component of `in` passes the filter at the cursor, read as
  /// FilterList reads it.
  bool AnyPasses(std::span<IComponent* const> in);
  /// The same over visual objects; null entries are passed over.
  void FilterVisualObjects(std::span<CVisualObject* const> in, std::vector<CVisualObject*>& out);
  /// ("check_above" | "check_below") "(" filter, then the ")" or "," after it:
  /// the object after (above) or before (below) `object` among what its
  /// parent holds (masks 3 and 1), when it passes the filter; null otherwise.
  /// Any other word answers null and reads nothing more.
  CVisualObject* FindNeighbour(const CVisualObject* object);

  /// Skips the rest of a built-in's arguments: reads tokens, counting "(" up
  /// and ")" down from 1, and steps back onto the ")" that brings it to 0 (or
  /// stops at the end of the program).
  void SkipArguments();
  /// Reads tokens up to and including the first ")" or "," (or the end).
  void SkipToCloseOrComma();

  /// Logs `text` at level 4 with the program's file and the current line.
  void LogError(std::string_view text) const;

  /// Counts one level of nesting for as long as it lives. When the runs are
  /// already kMaxNesting deep, the run in progress is stopped (logged once)
  /// and the scope converts to false: the caller returns without reading
  /// further.
  class NestingScope {
   public:
    explicit NestingScope(CRuleInterpreter& interpreter);
    ~NestingScope();
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    explicit operator bool() const { return entered_; }

   private:
    CRuleInterpreter& interpreter_;
    bool entered_;
  };

 private:
  // Tests read argument texts (selections, comparisons) outside a run.
  friend class RuleInterpreterProbe;
  // A filter as read once at one position of the program: its terms from the
  // left and the position after it. A run keeps the filters it has read, so
  // a filter tried on each of a thousand candidates is read once.
  struct FilterTerm {
    rules::TokenCode join = 0;  // rules::kOpOr or rules::kOpAnd; 0 for the first term
    bool negate = false;
    rules::TokenCode kind = 0;  // rules::kIdentifier, rules::kKwFwdExt; 0 fails
    std::string_view type;      // the type name of an identifier, the program's own text
  };
  struct Filter {
    std::vector<FilterTerm> terms;
    std::size_t end = 0;
  };
  struct RunState {
    const CRuleProgram* program;
    bool failed = false;
    std::unordered_map<std::size_t, Filter> filters;  // by the position they start at
  };
  // The result of a statement: whether a return was executed, and its value.
  struct Outcome {
    bool returned = false;
    int value = 0;
  };

  // The statements of the run in progress, restarts included.
  int RunStatements();
  Outcome ExecuteStatement();
  Outcome ExecuteIf();
  Outcome ExecuteBlock();
  void ExecuteForEach();
  void ExecuteAction();
  bool EvaluateTerm();
  bool EvaluateBuiltin();
  // Reads "{" and everything up to its matching "}".
  void SkipBlock();
  // Runs the body at the cursor once per selected object (or option item),
  // then leaves the cursor after the body.
  template <class Each>
  void RunBody(std::size_t passes, Each&& setUp);
  // Reads the filter at the cursor, or takes the run's copy of it and leaves
  // the cursor as reading it would. Outside a run, and in a stopped one, it is
  // read each time.
  const Filter& ReadFilter();
  static bool Passes(const Filter& filter, const CVisualObject* object, bool searchChildren);
  // The type names of a filter of type names joined by "||" alone; empty
  // for any other filter.
  static std::vector<std::string_view> TypeUnion(const Filter& filter);
  // For each of `within` in turn, appends the memory's objects that IsA it
  // and pass `filter` (no children searched), in list order.
  void CollectPassing(const Filter& filter, std::span<const std::string_view> within,
                      std::vector<CVisualObject*>& out) const;
  // Reads a selection's qualifier list up to its "]" without selecting.
  void SkipToCloseBracket();
  // True when the run has read the end token: it ran past its last token.
  bool PassedEnd() const;
  // Stops the run in progress with a log entry.
  void Fail(std::string_view reason);

  CConfiguration* configuration_;
  std::unique_ptr<CRuleMemory> memory_;
  CRuleCursor* cursor_ = nullptr;  // of the run in progress
  RunState* run_ = nullptr;        // of the run in progress
  Filter unkept_;                  // the filter read last outside a run
};
