// Actions on the working memory and on catalog rows.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/database.h"
#include "catalog/tcomponent.h"
#include "foundation/services.h"
#include "model/connection_info.h"
#include "model/icomponent.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_token.h"

namespace rules::builtins {
namespace {

// catalog filter term: ["!"] (Type | "FWD_EXT"), over a catalog row
bool MatchCatalogTerm(CRuleInterpreter& in, const CTBase& row) {
  CRuleCursor& cursor = in.Cursor();
  bool negate = false;
  TokenCode kind = cursor.NextToken(0);
  for (; kind == kOpNot; kind = cursor.NextToken(0)) negate = !negate;
  bool value = false;
  if (kind == kIdentifier) {
    value = row.IsOfType(cursor.GetCurrent()->GetText());
  } else if (kind == kKwFwdExt) {
    const auto* component = dynamic_cast<const CTComponent*>(&row);
    value = component != nullptr && component->GetForwardExtension() > 0.0f;
  } else {
    cursor.Unget();
  }
  return value != negate;
}

// catalog filter: terms joined by "||" and "&&" of equal precedence, from the
// left, every term evaluated
bool MatchCatalogFilter(CRuleInterpreter& in, const CTBase& row) {
  CRuleCursor& cursor = in.Cursor();
  bool value = MatchCatalogTerm(in, row);
  for (;;) {
    const TokenCode kind = cursor.NextToken(0);
    if (kind == kOpOr) {
      const bool term = MatchCatalogTerm(in, row);
      value = value || term;
    } else if (kind == kOpAnd) {
      const bool term = MatchCatalogTerm(in, row);
      value = value && term;
    } else {
      cursor.Unget();
      return value;
    }
  }
}

// "," "[" filter { "," filter } "]": the components of the object list (masks 3
// and 1) that pass the first filter, then those that pass the second, and so
// on, become the sorted list.
void SortByFamily(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  cursor.NextToken(kOpComma);
  cursor.NextToken(kOpOpenBracket);
  std::vector<IComponent*> pool;
  memory.CollectByTypeAndStatus("COMPONENT", pool, 3, 1);
  memory.ClearSorted();
  for (;;) {
    if (pool.empty()) {
      in.SkipArguments();
      return;
    }
    const std::size_t filter = cursor.GetPosition();
    std::vector<IComponent*> rest;
    for (IComponent* component : pool) {
      cursor.SetPosition(filter);
      if (in.MatchFilter(component, false))
        memory.AddSorted(component);
      else
        rest.push_back(component);
    }
    pool = std::move(rest);
    const TokenCode next = cursor.NextToken(0);
    if (next == kOpComma) continue;
    if (next != kOpCloseBracket) cursor.Unget();
    return;
  }
}

// The family sort, then the heaviest per rack unit first; equal weights keep
// their family order.
void SortByFamilyAndDensity(CRuleInterpreter& in) {
  SortByFamily(in);
  CRuleMemory& memory = in.GetMemory();
  std::vector<IComponent*> sorted = memory.GetSorted();
  std::stable_sort(sorted.begin(), sorted.end(), [](const IComponent* a, const IComponent* b) {
    return a->GetWeightPerUnit() > b->GetWeightPerUnit();
  });
  memory.ClearSorted();
  for (IComponent* component : sorted) memory.AddSorted(component);
}

// A row "AddCompatible" may offer: "active" exactly "true", as for the
// cables that can be chosen, and not of internal status 4.
bool IsOffered(const CTBase& row) { return row.GetValue("active") == "true" && row.GetStatusInt() != 4; }

}  // namespace

// "DeleteRule" (value): marks the rule number as executed for the rest of the
// run, restarts included.
void DeleteRule(CRuleInterpreter& in) {
  in.GetMemory().MarkRuleExecuted(std::to_string(in.GetValue(nullptr)));
}

// "AddToMemory" (catalog identifier): a new component of the row, marked as
// added by the rules, in the object list and as the only new component.
void AddToMemory(CRuleInterpreter& in) {
  const CTBase* row = ReadCatalogRow(in, "AddToMemory");
  if (row == nullptr) return;
  CRuleMemory& memory = in.GetMemory();
  memory.ClearNewComponents();
  IComponent* component = row->CreateComponent();
  if (component == nullptr) return;
  component->SetAddedBy(CVisualObject::kAddedByRules);
  // Its own parts (a new rack's compartments) are listed too, so that the
  // program can place into what it has just added; a new component holds
  // nothing else.
  std::vector<IComponent*> parts;
  component->CollectDescendants(parts, -1, -1);
  for (IComponent* part : parts) memory.AddObject(part);
  memory.AddObject(component);
  memory.AddNewComponent(component);
}

// "CreateComponentShell" (catalog identifier): an empty component of the row
// becomes the created component, for the entry that ran the program to take.
void CreateComponentShell(CRuleInterpreter& in) {
  const auto* row = dynamic_cast<const CTComponent*>(ReadCatalogRow(in, "CreateComponentShell"));
  if (row == nullptr) return;
  IComponent* shell = row->CreateEmptyComponent();
  if (shell == nullptr) return;
  // Only this action fills the register: a shell of an earlier call that
  // nothing took would be lost.
  CRuleMemory& memory = in.GetMemory();
  if (IComponent* earlier = memory.GetCreatedComponent(); earlier != nullptr && earlier->GetParent() == nullptr)
    delete earlier;
  memory.SetCreatedComponent(shell);
}

// "Extract" (Type): the parts of every component of the type become free
// components of the run.
void Extract(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  std::vector<IComponent*> components;
  in.GetMemory().CollectByTypeAndStatus(in.Cursor().TokenText(), components, -1, -1);
  for (IComponent* component : components) ExtractParts(in, *component);
}

// "SortBy" ("FAMILY" | "DENSITY" "," "[" filters "]")
void SortBy(CRuleInterpreter& in) {
  switch (in.Cursor().NextToken(kKeywordClass)) {
    case kKwFamily:
      SortByFamily(in);
      break;
    case kKwDensity:
      SortByFamilyAndDensity(in);
      break;
    default:
      break;  // nothing more is read; the ")" check reports the word
  }
}

// "SortByDensity" ("," "[" filters "]")
void SortByDensity(CRuleInterpreter& in) { SortByFamilyAndDensity(in); }

// "AddCompatible" ("Table" "," catalog filter { "," catalog filter }): the
// table's offered rows that pass one of the filters join the compatible list.
void AddCompatible(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kString);
  const std::string table = cursor.TokenText();
  std::vector<const CTBase*> rows;
  IDocServices* document = in.GetDocument();
  const CDatabase* database = document != nullptr ? document->GetDatabase() : nullptr;
  if (const CRowList* all = database != nullptr ? database->GetTableRows(table) : nullptr)
    for (const CTXmlBase* row : *all)
      if (const auto* base = dynamic_cast<const CTBase*>(row); base != nullptr && IsOffered(*base))
        rows.push_back(base);
  if (rows.empty()) {
    in.SkipArguments();
    return;
  }
  cursor.NextToken(kOpComma);
  const std::size_t filters = cursor.GetPosition();
  CRuleMemory& memory = in.GetMemory();
  for (const CTBase* row : rows) {
    cursor.SetPosition(filters);
    // The first filter that holds adds the row; a filter followed by neither
    // "," nor ")" ends the row's evaluation.
    for (;;) {
      if (MatchCatalogFilter(in, *row)) {
        memory.AddCompatible(row);
        break;
      }
      if (cursor.NextToken(0) != kOpComma) break;
    }
  }
  cursor.SetPosition(filters);
  in.SkipArguments();
}

// "DeleteIncompatible" (catalog filter { "," catalog filter }): rows of the
// compatible list that pass a filter leave it.
void DeleteIncompatible(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  for (;;) {
    if (memory.GetCompatible().empty()) {
      in.SkipArguments();
      return;
    }
    const std::size_t filter = cursor.GetPosition();
    const std::vector<const CTBase*> rows = memory.GetCompatible();
    for (const CTBase* row : rows) {
      cursor.SetPosition(filter);
      if (MatchCatalogFilter(in, *row)) memory.TakeCompatible(row);
    }
    if (cursor.NextToken(0) != kOpComma) {
      cursor.Unget();
      return;
    }
  }
}

// "DeleteMatch" (["UNSWITCH" ","] condition { "," condition }): takes the
// connection records for which the condition list holds out of the memory.
// The auto-connector that listed them owns them and frees what is no longer
// listed when the program ends.
void DeleteMatch(CRuleInterpreter& in) {
  CRuleMemory& memory = in.GetMemory();
  const std::vector<CConnectionInfo*> records = memory.GetConnectionRecords();
  std::vector<const CConnectionInfo*> matched;
  for (std::size_t i : MatchConnectionRecords(in).items) matched.push_back(records[i]);
  memory.RemoveConnectionRecords(matched);
}

}  // namespace rules::builtins
