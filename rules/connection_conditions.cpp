// Conditions on connections and cables: the connection key of the working
// memory filled from each connection or candidate record in turn, the tests of
// its ends, connector rows and cables, and the count of placed cables per
// group of components.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/connection.h"
#include "model/icomponent.h"
#include "model/plug_element.h"
#include "model/plug_element_registry.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

// ["!"] ConnectorType: the row's type test; a missing row fails the term,
// with or without "!".
bool MatchConnectorTerm(CRuleInterpreter& in, const CTConnector* row) {
  CRuleCursor& cursor = in.Cursor();
  bool negate = false;
  rules::TokenCode kind = cursor.NextToken(0);
  if (kind == kOpNot) {
    negate = true;
    kind = cursor.NextToken(0);
  }
  if (kind != kIdentifier) {
    cursor.Expect(kIdentifier);
    return false;
  }
  if (row == nullptr) return false;
  return row->IsOfType(cursor.TokenText()) != negate;
}

// connector filter: term { ("||" | "&&") term }.
bool MatchConnectorFilter(CRuleInterpreter& in, const CTConnector* row) {
  return CombineTerms(in, [&] { return MatchConnectorTerm(in, row); });
}

// The word of a cable term that stands for every cable.
constexpr std::string_view kEveryCable = "CABLE";

// cable term: ["!"] PartNumber comparison, over `rows`; "!" only where
// `allowNot`.
bool MatchCableTerm(CRuleInterpreter& in, const std::vector<const CTPlugElement*>& rows, bool allowNot) {
  CRuleCursor& cursor = in.Cursor();
  bool negate = false;
  if (cursor.NextToken(0) == kOpNot && allowNot)
    negate = true;
  else
    cursor.Unget();
  cursor.NextToken(kIdentifier);
  const std::string partNumber = PartNumberOf(cursor.TokenText());
  int count = 0;
  for (const CTPlugElement* row : rows) {
    if (row == nullptr) continue;
    const bool matches = partNumber == kEveryCable || row->GetCablePartNumber() == partNumber;
    if (matches != negate) ++count;
  }
  return in.CompareInt(count, nullptr);
}

bool HostPasses(CRuleInterpreter& in, IComponent* end) {
  CRuleCursor& cursor = in.Cursor();
  const bool inside = cursor.NextToken(0) == kKwCheckInside;
  if (inside)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  return in.MatchFilter(CConfigurationHelper::GetHostComponent(end), inside);
}

}  // namespace

// "FindConnection" (["ALL_CONNECTIONS" ","] condition { "," condition }
// comparison): the connections of the pair that satisfy the conditions.
bool FindConnection(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  const bool all = cursor.NextToken(0) == kKwAllConnections;
  if (all)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  std::vector<CConnection*> connections;
  if (const CConfiguration* configuration = in.GetConfiguration()) {
    IComponent* first = memory.GetPairComponent(1);
    IComponent* second = memory.GetPairComponent(2);
    if (all) {
      configuration->GetSmpConnections(second, connections);
      configuration->GetSmpConnections(first, connections);
    } else {
      configuration->GetConnectionsBetween(first, second, connections, true);
    }
  }
  const SConditionMatches matches = MatchConditionList(
      in, connections.size(), [&](std::size_t i) { memory.SetKeyFromConnection(connections[i]); }, true);
  return in.CompareInt(matches.count, nullptr);
}

// "FindMatch" (["UNSWITCH" ","] condition { "," condition }): some candidate
// record satisfies the conditions.
bool FindMatch(CRuleInterpreter& in) { return MatchConnectionRecords(in).count > 0; }

// "COMP1" / "COMP2" (["CHECK_INSIDE" ","] filter): the host of the key's end.
bool Comp1(CRuleInterpreter& in) { return HostPasses(in, in.GetMemory().GetConnectionKey().end1Component); }
bool Comp2(CRuleInterpreter& in) { return HostPasses(in, in.GetMemory().GetConnectionKey().end2Component); }

// "COMP1_CONN" / "COMP2_CONN" (connector filter): the device connectors' rows.
bool Comp1Conn(CRuleInterpreter& in) {
  return MatchConnectorFilter(in, in.GetMemory().GetConnectionKey().end1ConnectorRow);
}
bool Comp2Conn(CRuleInterpreter& in) {
  return MatchConnectorFilter(in, in.GetMemory().GetConnectionKey().end2ConnectorRow);
}

// "CABLE_CONN1" / "CABLE_CONN2" (connector filter): the cable-side rows.
bool CableConn1(CRuleInterpreter& in) {
  return MatchConnectorFilter(in, in.GetMemory().GetConnectionKey().end1CableConnectorRow);
}
bool CableConn2(CRuleInterpreter& in) {
  return MatchConnectorFilter(in, in.GetMemory().GetConnectionKey().end2CableConnectorRow);
}

// "FIND_CABLE" (cable term { ("||" | "&&") cable term }): the key's cables.
bool FindCable(CRuleInterpreter& in) {
  const std::vector<const CTPlugElement*> rows = in.GetMemory().GetConnectionKey().cableRows;
  return CombineTerms(in, [&] { return MatchCableTerm(in, rows, true); });
}

// "NUM_CABLES" (PartNumber comparison): the key's cables of that number.
bool NumCables(CRuleInterpreter& in) { return MatchCableTerm(in, in.GetMemory().GetConnectionKey().cableRows, false); }

// "FindCablesPerGroupUsed" (Keyword "(" filter "," size ")" "," Keyword "("
// cable term "," n ")"): the placed cables that match the term are at least n
// for every group of `size` suite components that pass the filter.
bool FindCablesPerGroupUsed(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kKeywordClass);
  cursor.NextToken(kOpOpenParen);
  const std::size_t filter = cursor.GetPosition();
  std::vector<IComponent*> members;
  if (CConfiguration* configuration = in.GetConfiguration())
    configuration->GetSuiteArea().CollectDescendants(members, -1, -1);
  int passing = 0;
  for (IComponent* member : members) {
    cursor.SetPosition(filter);
    if (in.MatchFilter(member, false)) ++passing;
  }
  // With no member the filter is still read, so that the size follows.
  if (members.empty()) in.MatchFilter(nullptr, false);
  cursor.NextToken(kOpComma);
  const int size = in.GetValue(nullptr);
  cursor.NextToken(kOpCloseParen);

  cursor.NextToken(kOpComma);
  cursor.NextToken(kKeywordClass);
  cursor.NextToken(kOpOpenParen);
  const std::size_t term = cursor.GetPosition();
  const std::vector<int> cables = PlugElementRegistry::Ids();
  if (cables.empty()) {
    in.SkipToCloseOrComma();  // the term
    in.SkipToCloseOrComma();  // n and the closing ")"
    return false;
  }
  int used = 0;
  for (int id : cables) {
    const IPlugElement* cable = PlugElementRegistry::Find(id);
    cursor.SetPosition(term);
    if (MatchCableTerm(in, {cable != nullptr ? cable->GetCatalogRow() : nullptr}, true)) ++used;
    cursor.NextToken(kOpComma);
  }
  const int perGroup = in.GetValue(nullptr);
  cursor.NextToken(kOpCloseParen);
  // A group size of 0 would divide by zero: no group can be counted.
  if (size <= 0) {
    LogNote(in, 3, "FindCablesPerGroupUsed", "the group size is " + std::to_string(size) + ", not above 0");
    return false;
  }
  const int groups = (passing + size - 1) / size;
  return used >= perGroup * groups;
}

}  // namespace rules::builtins
