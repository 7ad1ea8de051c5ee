/*
 * Gives the built-ins their shared ways of reading arguments, judging lists of candidates against
 * program text and moving components in and out of the run. The common state is the interpreter's
 * cursor together with its working memory. Where one stretch of program text must be judged for
 * several candidates, the position is saved once, restored before each candidate, and the text is
 * evaluated afresh. Because reading and evaluating are one act, even a result that is already
 * settled usually requires the remaining arguments to be read or skipped. Component lists are
 * collected from the memory first and then filtered, detached or compared.
 */
#include "rules/builtin_support.h"

#include <charconv>
#include <cstddef>

#include "foundation/log_file.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/space_node.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"
#include "rules/rule_token.h"

namespace rules {
namespace {

constexpr std::string_view kCatalogPrefix = "GID_";
constexpr std::string_view kPartNumberPrefix = "PN_";

// The number a space name stands for: its digits after any leading "U"s
// ("U12" is 12); 0 when it has none.
int UnitNumberOfName(std::string_view name) {
  // A name that is empty or made of "U"s alone has no such position and counts as 0.
  const std::size_t start = name.find_first_not_of('U');
  if (start == std::string_view::npos) return 0;
  int value = 0;
  const char* first = name.data() + start;
  // On failure from_chars leaves value as it was, so "FRONT" or a number too large for int gives
  // 0. Text after the digits is ignored: "U12A" gives 12.
  std::from_chars(first, name.data() + name.size(), value);
  return value;
}

}  // namespace

IRuleManager* RuleManagerOf(const CRuleInterpreter& in) {
  CConfiguration* configuration = in.GetConfiguration();
  return configuration != nullptr ? configuration->GetRuleManager() : nullptr;
}

CRackPreferences* RackPreferencesOf(const CRuleInterpreter& in) {
  IDocServices* document = in.GetDocument();
  return document != nullptr ? document->GetRackPreferences() : nullptr;
}

void LogNote(CRuleInterpreter& in, int level, std::string_view builtin, std::string_view text) {
  const CRuleProgram* program = in.GetProgram();
  CLogFile* log = program != nullptr ? program->GetLog() : nullptr;
  if (log == nullptr) return;
  const CRuleToken* token = in.Cursor().GetCurrent();
  log->Log(level, "CRuleInterpreter::%s %s: %s (line %d)", builtin, program->GetFileName(), text,
           token != nullptr ? token->GetLine() : 1);
}

std::string CatalogIdOf(std::string_view token) {
  if (token.starts_with(kCatalogPrefix)) token.remove_prefix(kCatalogPrefix.size());
  return std::string(token);
}

std::string PartNumberOf(std::string_view token) {
  if (token.starts_with(kPartNumberPrefix)) token.remove_prefix(kPartNumberPrefix.size());
  return std::string(token);
}

bool CombineTerms(CRuleInterpreter& in, const std::function<bool()>& term) {
  CRuleCursor& cursor = in.Cursor();
  bool value = term();
  for (;;) {
    const rules::TokenCode op = cursor.NextToken(0);
    if (op == kOpOr) {
      // The term is evaluated into its own variable first: inside "value || term()" it would be
      // skipped once value is true, and its tokens would be left unread. From the left, true ||
      // true && false is (true || true) && false, so false.
      const bool next = term();
      value = value || next;
    } else if (op == kOpAnd) {
      const bool next = term();
      value = value && next;
    } else {
      // The token that ended the chain belongs to the caller's syntax and is given back.
      cursor.Unget();
      return value;
    }
  }
}

SConditionMatches MatchConditionList(CRuleInterpreter& in, std::size_t count,
                                     const std::function<void(std::size_t)>& setKey, bool swapAllowed) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  const std::size_t first = cursor.GetPosition();
  SConditionMatches matches;
  // The list of items is walked at least once: without items the conditions
  // are judged once against a cleared key.
  const std::size_t passes = count == 0 ? 1 : count;
  for (std::size_t i = 0; i < passes; ++i) {
    if (count == 0)
      memory.SetKeyFromInfo(nullptr);
    else
      setKey(i);
    // Each item reads the same conditions again from the first one.
    cursor.SetPosition(first);
    bool ok = true;
    bool swapped = false;
    for (;;) {
      cursor.NextToken(kBuiltinClass);
      cursor.Unget();
      // EvaluateCondition stands before "&& ok" so that conditions after a failed one are still
      // read, which brings the cursor to the end of the list.
      ok = in.EvaluateCondition() && ok;
      // The exchange happens once per item. With conditions A, B where B fails, the ends are
      // swapped and A is evaluated again, since it held only for the old order; a second failure
      // is final.
      if (!ok && !swapped && swapAllowed) {
        ok = true;
        swapped = true;
        memory.SwapKeyEnds();
        cursor.SetPosition(first);
        continue;
      }
      if (cursor.NextToken(0) != kOpComma) break;
    }
    cursor.Unget();
    if (ok) {
      ++matches.count;
      // Without items there is no index to record, so count can be 1 while items stays empty.
      if (count != 0) matches.items.push_back(i);
    }
  }
  return matches;
}

SConditionMatches MatchConnectionRecords(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  const bool unswitch = cursor.NextToken(0) == kKwUnswitch;
  if (unswitch)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  // The walk keeps its own vector of pointers, so the indices it hands out do not shift if
  // evaluating a condition changes the memory's list.
  const std::vector<CConnectionInfo*> records = memory.GetConnectionRecords();
  return MatchConditionList(
      in, records.size(), [&](std::size_t i) { memory.SetKeyFromInfo(records[i]); }, !unswitch);
}

const CTBase* ReadCatalogRow(CRuleInterpreter& in, std::string_view builtin) {
  in.Cursor().NextToken(kIdentifier);
  const std::string gid = CatalogIdOf(in.Cursor().TokenText());
  CConfiguration* configuration = in.GetConfiguration();
  // A missing configuration ends in the same null and the same log entry as an unknown identifier;
  // the token has been read in either case.
  const CTBase* row = configuration != nullptr ? configuration->GetCatalogItem(gid) : nullptr;
  if (row == nullptr) LogNote(in, CLogFile::kWarning, builtin, "no catalog item " + gid);
  return row;
}

std::vector<IComponent*> ComponentsOfType(const CRuleInterpreter& in, std::string_view type) {
  std::vector<IComponent*> out;
  for (CVisualObject* object : in.GetMemory().GetObjects())
    if (object->IsA(type, false) && object->IsA("COMPONENT", false))
      if (IComponent* component = object->AsComponent()) out.push_back(component);
  return out;
}

std::vector<IComponent*> FreeComponents(const CRuleInterpreter& in, std::string_view type) {
  std::vector<IComponent*> all;
  // -1 sets every bit in both masks; the parent test below then does the narrowing.
  in.GetMemory().CollectByTypeAndStatus(type, all, -1, -1);
  std::erase_if(all, [](const IComponent* c) { return c->GetParent() != nullptr; });
  return all;
}

void ForgetComponent(CRuleInterpreter& in, IComponent& component) {
  std::vector<IComponent*> descendants;
  component.CollectDescendants(descendants, -1, -1);
  CRuleMemory& memory = in.GetMemory();
  memory.RemoveObject(&component);
  for (IComponent* d : descendants) memory.RemoveObject(d);
}

void ExtractParts(CRuleInterpreter& in, IComponent& component) {
  // Collected before the first Detach, because detaching changes the tree that this call walks.
  std::vector<IComponent*> descendants;
  component.CollectDescendants(descendants, -1, -1);
  // Parts of their holder stay in it: internal status 2 (a part without a
  // space) and 4 or 8 (a rack's compartments, a server's slots: the bits the
  // Delete command climbs past); everything else becomes free.
  constexpr int kPartOfHolder = 2 | 4 | 8;
  // One matching bit is enough to stay: status 5 has bit 4 and remains in its holder, status 1 has
  // none of the three and is detached.
  for (IComponent* d : descendants)
    if ((d->GetStatusInt() & kPartOfHolder) == 0) d->Detach();
  CRuleMemory& memory = in.GetMemory();
  // Parts that stay in their holder are listed too, not just the detached ones.
  for (IComponent* d : descendants) memory.AddObject(d);
  memory.AddObject(&component);
}

std::vector<IComponent*> FilterComponents(CRuleInterpreter& in, std::span<IComponent* const> list) {
  std::vector<IComponent*> out;
  if (list.empty())
    in.MatchFilter(nullptr, false);
  else
    in.FilterList(list, out);
  return out;
}

// GroupType "," filter comparison
IComponent* FindGroupOf(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  std::vector<IComponent*> groups;
  in.GetMemory().CollectByTypeAndStatus(cursor.TokenText(), groups, 3, 1);
  cursor.NextToken(kOpComma);
  if (groups.empty()) {
    in.SkipArguments();
    return nullptr;
  }
  const std::size_t filter = cursor.GetPosition();
  // The filter and the comparison are read again for each group, so after a match or after the
  // last group the cursor stands behind the comparison. A group with no passing member is compared
  // as 0 and can still be the answer.
  for (IComponent* group : groups) {
    cursor.SetPosition(filter);
    std::vector<IComponent*> members;
    group->CollectDescendants(members, 3, 1);
    const std::size_t count = FilterComponents(in, members).size();
    if (in.CompareInt(static_cast<int>(count), nullptr)) return group;
  }
  return nullptr;
}

int UnitNumberOf(const CVisualObject& object, bool highest) {
  std::vector<CSpaceNode*> nodes;
  object.GetOccupiedSpaces(nodes);
  std::erase_if(nodes, [](const CSpaceNode* n) { return n->GetKind() != CSpaceNode::kDepthItem; });
  if (nodes.empty()) return 0;
  // Relies on GetOccupiedSpaces listing the nodes from the lowest to the highest.
  const CSpaceNode* node = highest ? nodes.back() : nodes.front();
  // With the names "FRONT" and "U07" the first reads as 0 and is passed over, and the answer is 7.
  for (const std::string& name : node->GetAcceptedNames())
    if (const int unit = UnitNumberOfName(name); unit != 0) return unit;
  return 0;
}

namespace {

// One component's neighbour test, read from the side keyword: its neighbour
// passes the filter and stands `gap` units away (0: directly adjacent).
bool PassesNeighbourTest(CRuleInterpreter& in, IComponent& component) {
  CRuleCursor& cursor = in.Cursor();
  // FindNeighbour reads the side keyword itself, so the keyword is only looked at here and the
  // cursor put back.
  const std::size_t start = cursor.GetPosition();
  const bool above = cursor.NextToken(0) == kKwCheckAbove;
  cursor.SetPosition(start);
  const CVisualObject* neighbour = in.FindNeighbour(&component);
  // Leaves the cursor wherever the search stopped; CheckNeighbours sets it afterwards.
  if (neighbour == nullptr) return false;
  int gap = 0;
  // The comma is already the current token at this point, so the next one read is "U_GAP".
  if (cursor.GetCurrent() != nullptr && cursor.GetCurrent()->GetKind() == kOpComma) {
    cursor.NextToken(kKwUGap);
    cursor.NextToken(kOpOpenBracket);
    gap = in.GetValue(nullptr);
    cursor.NextToken(kOpCloseBracket);
  }
  // Counts the units strictly between the facing edges. For a component on units 10 to 12, a
  // neighbour above starting at 15 gives 15 - 12 - 1 = 2, and one below ending at 9 gives 10 - 9 -
  // 1 = 0, directly adjacent.
  const int between = above ? UnitNumberOf(*neighbour, false) - UnitNumberOf(component, true) - 1
                            : UnitNumberOf(component, false) - UnitNumberOf(*neighbour, true) - 1;
  return between == gap;
}

}  // namespace

bool CheckNeighbours(CRuleInterpreter& in, std::span<IComponent* const> list) {
  CRuleCursor& cursor = in.Cursor();
  bool negate = false;
  if (cursor.NextToken(0) == kOpNot)
    negate = true;
  else
    cursor.Unget();
  const std::size_t start = cursor.GetPosition();
  // The test ends with the ")" that closes its side keyword's parentheses,
  // wherever a component's evaluation stopped reading.
  cursor.NextToken(0);
  cursor.NextToken(kOpOpenParen);
  in.SkipArguments();
  cursor.NextToken(kOpCloseParen);
  const std::size_t end = cursor.GetPosition();
  // Returns only after the whole test has been passed over, so the cursor is already at its end.
  if (list.empty()) return false;

  bool all = true;
  for (IComponent* component : list) {
    cursor.SetPosition(start);
    if (!PassesNeighbourTest(in, *component)) {
      all = false;
      // Stopping early is possible because the end position was found beforehand and does not
      // depend on how far this component read.
      break;
    }
  }
  cursor.SetPosition(end);
  // With "!", a single failing component makes the answer true: all is false, negate is true, and
  // they differ.
  return all != negate;
}

}  // namespace rules
