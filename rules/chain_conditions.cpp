// Conditions on chains of connections: from the pair being connected (or the
// first component of a type in the memory), walks over the connections of a
// connector type that count what the chain holds, how many levels it has,
// and whether two components are linked already.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "model/configuration_helper.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "model/plug_element.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

using Helper = CConfigurationHelper;

// Where a chain search starts and how the starts were named ("PLUS", "OR",
// "ONLY", or 0 for the first component of the type in the memory).
struct SStarts {
  std::vector<IComponent*> components;
  rules::TokenCode kind = 0;
};

bool IsOfType(const IComponent* component, const std::string& type) {
  return component != nullptr && component->IsA(type, false);
}

// Type ["PLUS" Type | "OR" Type | "ONLY"]
SStarts ReadChainStarts(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  const CRuleMemory& memory = in.GetMemory();
  cursor.NextToken(kIdentifier);
  const std::string a = cursor.TokenText();
  IComponent* first = memory.GetPairComponent(1);
  IComponent* second = memory.GetPairComponent(2);
  SStarts starts;
  const rules::TokenCode kind = cursor.NextToken(0);
  if (kind == kKwPlus || kind == kKwOr) {
    starts.kind = kind;
    cursor.NextToken(kIdentifier);
    const std::string b = cursor.TokenText();
    if ((IsOfType(second, a) && IsOfType(first, b)) || (IsOfType(second, b) && IsOfType(first, a)))
      starts.components = {second, first};
  } else if (kind == kKwOnly) {
    starts.kind = kind;
    if (IsOfType(second, a))
      starts.components = {second};
    else if (IsOfType(first, a))
      starts.components = {first};
  } else {
    cursor.Unget();
    if (IComponent* c = memory.FindFirstComponentOfType(a)) starts.components = {c};
  }
  return starts;
}

// "," Keyword "(" Identifier ")": the identifier.
std::string ReadClause(CRuleInterpreter& in, rules::TokenCode keyword) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kOpComma);
  cursor.NextToken(keyword);
  cursor.NextToken(kOpOpenParen);
  cursor.NextToken(kIdentifier);
  std::string text = cursor.TokenText();
  cursor.NextToken(kOpCloseParen);
  return text;
}

// What the search terms of one condition share.
struct SChain {
  SStarts starts;
  std::string connectorType;
  std::string passKind;
  rules::TokenCode search = 0;
  rules::TokenCode mode = 0;  // "SINGLE", "MULTIPLE", "SAME", or 0 when not read
};

// The partners of one start for "SEARCHCONNECTED", by host, not the starts.
void AppendPartners(const SChain& chain, IComponent* start, const std::string& target,
                    std::vector<IComponent*>& out) {
  Helper::GetConnectedComponents(start, chain.mode == kKwSingle, chain.connectorType, target,
                                 &chain.starts.components, out, true);
}

// "SAMECONNFAMILY": only the partners whose own connections over the type
// lead back to the start stay, in reverse order; without "SINGLE" once for
// every such connection, so a partner connected twice counts twice.
void KeepConnectedBack(const SChain& chain, IComponent* start, std::vector<IComponent*>& found) {
  std::vector<IComponent*> kept;
  std::vector<IComponent*> seen;
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    if (std::find(seen.begin(), seen.end(), *it) != seen.end()) continue;
    seen.push_back(*it);
    std::vector<IComponent*> back;
    Helper::GetConnectedComponents(*it, chain.mode == kKwSingle, chain.connectorType, "COMPONENT", nullptr, back,
                                   true);
    const auto times = std::count(back.begin(), back.end(), start);
    if (chain.mode == kKwSingle) {
      if (times > 0) kept.push_back(*it);
    } else {
      kept.insert(kept.end(), static_cast<std::size_t>(times), *it);
    }
  }
  found = std::move(kept);
}

std::vector<IComponent*> CollectConnectedPartners(const SChain& chain, const std::string& target, bool sameFamily) {
  std::vector<IComponent*> found;
  for (IComponent* start : chain.starts.components) {
    if (chain.starts.kind == kKwPlus || chain.starts.kind == kKwOnly) {
      AppendPartners(chain, start, target, found);
    } else if (chain.starts.kind == kKwOr) {
      std::vector<IComponent*> fresh;
      AppendPartners(chain, start, target, fresh);
      if (fresh.size() > found.size()) found = std::move(fresh);
    }
    if (sameFamily) KeepConnectedBack(chain, start, found);
  }
  return found;
}

// Type comparison { ("||" | "&&") Type comparison }, for every start; true
// when it holds for one of them.
bool SearchMultipleConnected(CRuleInterpreter& in, const SChain& chain, bool sameFamily) {
  CRuleCursor& cursor = in.Cursor();
  if (chain.starts.components.empty()) {
    for (rules::TokenCode k = cursor.NextToken(0); k != kOpCloseParen && k != kEndOfProgram; k = cursor.NextToken(0)) {
    }
    cursor.Unget();
    return false;
  }
  const std::size_t begin = cursor.GetPosition();
  bool any = false;
  for (IComponent* start : chain.starts.components) {
    cursor.SetPosition(begin);
    const auto count = [&] {
      cursor.NextToken(kIdentifier);
      const std::string type = cursor.TokenText();
      std::vector<IComponent*> partners;
      AppendPartners(chain, start, type, partners);
      if (sameFamily) KeepConnectedBack(chain, start, partners);
      const int n = chain.mode == kKwSame ? Helper::WalkConnectionPairs(partners, chain.connectorType, type)
                                          : static_cast<int>(partners.size());
      return in.CompareInt(n, nullptr);
    };
    const bool value = CombineTerms(in, count);
    any = any || value;
  }
  return any;
}

// ["SAMECONNFAMILY" ","] Target comparison (the expression of
// "SEARCHMULTIPLECONNECTED" instead of Target comparison).
bool SearchChain(CRuleInterpreter& in, const SChain& chain) {
  CRuleCursor& cursor = in.Cursor();
  const bool sameFamily = cursor.NextToken(0) == kKwSameconnfamily;
  if (sameFamily)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  if (chain.search == kKwSearchmultipleconnected) return SearchMultipleConnected(in, chain, sameFamily);
  cursor.NextToken(kIdentifier);
  const std::string target = cursor.TokenText();
  const std::vector<IComponent*>& starts = chain.starts.components;
  int count = 0;
  bool possible = !starts.empty();
  if (possible) {
    switch (chain.search) {
      case kKwSearchcomp:
      case kKwSearchconntype: {
        std::vector<IComponent*> found;
        Helper::WalkConnections(starts, chain.connectorType, chain.passKind, target, found);
        count = chain.search == kKwSearchconntype && chain.mode == kKwSame
                    ? Helper::WalkConnectionPairs(found, chain.connectorType, target)
                    : static_cast<int>(found.size());
        break;
      }
      case kKwSearchcable: {
        std::vector<IPlugElement*> cables;
        Helper::FindCablesInChain(starts, chain.connectorType, chain.passKind, target, cables);
        count = static_cast<int>(cables.size());
        break;
      }
      case kKwSearchconnected: {
        std::vector<IComponent*> found = CollectConnectedPartners(chain, target, sameFamily);
        count = chain.mode == kKwSame ? Helper::WalkConnectionPairs(found, chain.connectorType, target)
                                      : static_cast<int>(found.size());
        break;
      }
      case kKwSearchchains: {
        std::vector<IComponent*> found;
        count = Helper::WalkConnections2(starts, chain.connectorType, chain.passKind, target, found);
        // A chain that comes back to the pair itself is no chain of others.
        for (int which : {1, 2}) {
          const IComponent* end = in.GetMemory().GetPairComponent(which);
          if (end != nullptr && std::find(found.begin(), found.end(), end) != found.end()) possible = false;
        }
        break;
      }
      case kKwAvailablecon: {
        std::vector<CDeviceConnector*> free;
        Helper::WalkBoardConnections(starts, chain.connectorType, chain.passKind, target, free);
        count = static_cast<int>(free.size());
        break;
      }
      default:
        break;
    }
  }
  const bool compared = in.CompareInt(count, nullptr);
  return possible && compared;
}

// terms: term { ("||" | "&&") term }, every term evaluated; then the ")" that
// closes them.
bool EvaluateSearchTerms(CRuleInterpreter& in, const SChain& chain) {
  const bool value = CombineTerms(in, [&] { return SearchChain(in, chain); });
  in.Cursor().NextToken(kOpCloseParen);
  return value;
}

// "," Search "(": the search keyword.
rules::TokenCode ReadSearch(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kOpComma);
  const rules::TokenCode search = cursor.NextToken(kKeywordClass);
  cursor.NextToken(kOpOpenParen);
  return search;
}

// Mode ",": the mode keyword.
rules::TokenCode ReadMode(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  const rules::TokenCode mode = cursor.NextToken(kKeywordClass);
  cursor.NextToken(kOpComma);
  return mode;
}

// Depth first from `from` over the host partners at connectors of the type,
// moving on only through unvisited components of `passKind`: true when `to`
// is met.
bool IsLinked(IComponent* from, IComponent* to, const std::string& connectorType, const std::string& passKind) {
  if (from == to) return true;
  std::vector<IComponent*> visited = {from};
  std::vector<IComponent*> stack;
  IComponent* current = from;
  for (;;) {
    std::vector<IComponent*> partners;
    Helper::GetConnectedComponents(current, false, connectorType, "COMPONENT", nullptr, partners, true);
    IComponent* next = nullptr;
    for (IComponent* partner : partners) {
      if (partner == to) return true;
      if (partner->IsA(passKind, false) && std::find(visited.begin(), visited.end(), partner) == visited.end()) {
        next = partner;
        break;
      }
    }
    if (next != nullptr) {
      visited.push_back(next);
      stack.push_back(current);
      current = next;
    } else if (stack.empty()) {
      return false;
    } else {
      current = stack.back();
      stack.pop_back();
    }
  }
}

}  // namespace

// "FindInChain" (starts "," "CONNECTOR" "(" type ")" "," "FOLLOWCHAIN" "("
// PassKind ")" "," Search "(" [Mode ","] terms ")"): Mode only for
// "SEARCHCONNTYPE".
bool FindInChain(CRuleInterpreter& in) {
  SChain chain;
  chain.starts = ReadChainStarts(in);
  chain.connectorType = ReadClause(in, kKwConnector);
  chain.passKind = ReadClause(in, kKwFollowchain);
  chain.search = ReadSearch(in);
  if (chain.search == kKwSearchconntype) chain.mode = ReadMode(in);
  return EvaluateSearchTerms(in, chain);
}

// "FindCompConnected" (starts "," "CONNECTOR" "(" type ")" "," Search "("
// [Mode ","] terms ")"): no Mode for "SEARCHCABLE"; nothing is passed through.
bool FindCompConnected(CRuleInterpreter& in) {
  SChain chain;
  chain.starts = ReadChainStarts(in);
  chain.connectorType = ReadClause(in, kKwConnector);
  chain.search = ReadSearch(in);
  if (chain.search != kKwSearchcable) chain.mode = ReadMode(in);
  return EvaluateSearchTerms(in, chain);
}

// "FindChainsConnected" (starts "," "CONNECTOR" "(" type ")" ","
// "FOREIGN_CHAIN" "(" PassKind ")" "," Search "(" terms ")"): Mode "SINGLE".
bool FindChainsConnected(CRuleInterpreter& in) {
  SChain chain;
  chain.starts = ReadChainStarts(in);
  chain.connectorType = ReadClause(in, kKwConnector);
  chain.passKind = ReadClause(in, kKwForeignChain);
  chain.search = ReadSearch(in);
  chain.mode = kKwSingle;
  return EvaluateSearchTerms(in, chain);
}

// "FindLevel" (starts "," "_COMP1_CONN" "(" type ")" "," "_COMP2_CONN" "(" type
// ")" "," Keyword "(" Type comparison { ("||" | "&&") Type comparison } ")"):
// the levels of the chain of that type on both sides of the pair.
bool FindLevel(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  const SStarts starts = ReadChainStarts(in);
  const std::string type1 = ReadClause(in, kKwUnderscoreComp1Conn);
  const std::string type2 = ReadClause(in, kKwUnderscoreComp2Conn);
  const rules::TokenCode keyword = ReadSearch(in);
  const auto term = [&] {
    cursor.NextToken(kIdentifier);
    const std::string partnerType = cursor.TokenText();
    int levels = 0;
    if (starts.components.size() == 2 && keyword == kKwSearchlevel) {
      std::vector<IComponent*> pair = starts.components;
      levels = Helper::CountConnectionGroups(pair, type1, type2, partnerType);
    }
    // Without exactly two starts the term is false; its comparison is still
    // read, so that the program goes on after it.
    const bool compared = in.CompareInt(levels, nullptr);
    return starts.components.size() == 2 && compared;
  };
  const bool value = CombineTerms(in, term);
  cursor.NextToken(kOpCloseParen);
  return value;
}

// "FindLoop" (starts "," "CONNECTOR" "(" type ")" "," "FOLLOWCHAIN" "("
// PassKind ")"): the second start is reached from the first already.
bool FindLoop(CRuleInterpreter& in) {
  const SStarts starts = ReadChainStarts(in);
  const std::string connectorType = ReadClause(in, kKwConnector);
  const std::string passKind = ReadClause(in, kKwFollowchain);
  if (starts.components.size() != 2) return false;
  return IsLinked(starts.components[0], starts.components[1], connectorType, passKind);
}

// "FindConDevice" (["CHECK_INSIDE" ","] filter comparison { ("||" | "&&")
// filter comparison }): how many of the pair pass each filter.
bool FindConDevice(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  const CRuleMemory& memory = in.GetMemory();
  const bool inside = cursor.NextToken(0) == kKwCheckInside;
  if (inside)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  const auto term = [&] {
    const std::size_t filter = cursor.GetPosition();
    int passing = in.MatchFilter(memory.GetPairComponent(1), inside) ? 1 : 0;
    cursor.SetPosition(filter);
    if (in.MatchFilter(memory.GetPairComponent(2), inside)) ++passing;
    return in.CompareInt(passing, nullptr);
  };
  return CombineTerms(in, term);
}

}  // namespace rules::builtins
