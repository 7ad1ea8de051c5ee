// Connection actions: the components of two sets connected to each other in
// the order the program names (the pair test chooses connectors and cables),
// redundant power from both sides in turn, the rack cabling program, and the
// removal of connections.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/icomponent.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

// Connections one component of the first set may receive when the program
// sets no limit: far more than any device has connectors, so it only stops a
// catalog whose cables would connect forever.
constexpr int kUnlimited = 100000;
// Rounds of "ConnectRedundant" for one component; each either connects or
// drops a candidate, so real runs end long before.
constexpr int kMaxRedundantRounds = 100000;

// A set clause: its order word, its members in order, the connector type the
// pair test is asked for, and whether the members' cards are tried too.
struct SSetClause {
  std::string order;
  std::vector<IComponent*> members;
  std::string connectorType = "CONNECTOR";
  bool includeCards = false;
};

// order "(" filter ["," "CONNECTOR" "(" type ["," "INCLUDE_CARDS"] ")"] ")"
SSetClause ReadSetClause(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  SSetClause clause;
  cursor.NextToken(kKeywordClass);
  clause.order = cursor.TokenText();
  cursor.NextToken(kOpOpenParen);
  clause.members = FilterComponents(in, ComponentsOfType(in, "COMPONENT"));
  CConfigurationHelper::OrderByKeyword(clause.order, clause.members);
  if (cursor.NextToken(0) == kOpComma) {
    cursor.NextToken(kKwConnector);
    cursor.NextToken(kOpOpenParen);
    cursor.NextToken(kIdentifier);
    clause.connectorType = cursor.TokenText();
    if (cursor.NextToken(0) == kOpComma)
      clause.includeCards = cursor.NextToken(kKwIncludeCards) == kKwIncludeCards;
    else
      cursor.Unget();
    cursor.NextToken(kOpCloseParen);
  } else {
    cursor.Unget();
  }
  cursor.NextToken(kOpCloseParen);
  return clause;
}

// The second set ordered relative to one member of the first.
std::vector<IComponent*> OrderedFor(const SSetClause& second, const std::string& order, const IComponent* reference) {
  std::vector<IComponent*> ordered = second.members;
  CConfigurationHelper::OrderRelativeTo(order, ordered, reference);
  return ordered;
}

struct SPairCall {
  bool power = false;
  bool powerForce = false;
  bool force = false;
};

// The pair test for two components and, when asked, their cards: a failure
// tries the next card of the second, then the next card of the first with the
// second and all its cards again. 0 when a connection was made, else the last
// failure code.
int ConnectPair(CRuleInterpreter& in, IComponent* first, const std::string& firstType, bool firstCards,
                IComponent* second, const std::string& secondType, bool secondCards, SPairCall call) {
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration == nullptr) return status::kNoConnectionCandidate;
  std::vector<IComponent*> cards1;
  std::vector<IComponent*> cards2;
  first->GetBoardComponents(cards1);
  second->GetBoardComponents(cards2);
  const std::vector<std::string> facts = in.GetMemory().GetFacts();
  IComponent* a = first;
  IComponent* b = second;
  std::size_t next1 = 0;
  std::size_t next2 = 0;
  for (;;) {
    const int answer = call.power ? configuration->ConnectPower(facts, a, firstType, b, secondType, call.powerForce)
                                  : configuration->ConnectComponents(facts, a, firstType, b, secondType, call.force);
    if (answer != 0 && secondCards && next2 < cards2.size()) {
      b = cards2[next2++];
      continue;
    }
    if (answer == 0 || !firstCards || next1 >= cards1.size()) return answer;
    a = cards1[next1++];
    b = second;
    next2 = 0;
  }
}

// The loop of "Connect" and "ConnectItSelf".
void ConnectSets(CRuleInterpreter& in, const SSetClause& first, const SSetClause& second, int limit, bool self) {
  for (IComponent* c1 : first.members) {
    int made = 0;
    for (IComponent* c2 : OrderedFor(second, second.order, c1)) {
      if (made >= limit) break;
      if (!self && c2 == c1) continue;
      while (made < limit && ConnectPair(in, c1, first.connectorType, first.includeCards, c2, second.connectorType,
                                         second.includeCards, {false, false, self}) == 0)
        ++made;
    }
  }
}

// Reads both set clauses and the optional "CONNECT" "(" [limit] ")", then
// connects. Unless `self`, an empty first set passes over the rest.
void ConnectAction(CRuleInterpreter& in, bool self) {
  CRuleCursor& cursor = in.Cursor();
  const SSetClause first = ReadSetClause(in);
  if (!self && first.members.empty()) {
    in.SkipArguments();
    return;
  }
  cursor.NextToken(kOpComma);
  const SSetClause second = ReadSetClause(in);
  int limit = kUnlimited;
  if (cursor.NextToken(0) == kOpComma) {
    cursor.NextToken(kKwConnect);
    cursor.NextToken(kOpOpenParen);
    const bool given = cursor.NextToken(0) == kInteger;
    cursor.Unget();
    if (given) limit = in.GetValue(nullptr);
    cursor.NextToken(kOpCloseParen);
  } else {
    cursor.Unget();
  }
  ConnectSets(in, first, second, limit, self);
}

}  // namespace

// "Connect" (set clause "," set clause ["," "CONNECT" "(" [value] ")"]): each
// component of the first set to those of the second, never to itself.
void Connect(CRuleInterpreter& in) { ConnectAction(in, false); }

// "ConnectItSelf": as "Connect", a component may be paired with itself (the
// pair test is forced).
void ConnectItSelf(CRuleInterpreter& in) { ConnectAction(in, true); }

// "ConnectRedundant" (set clause "," set clause): power from the candidates on
// the right and on the left of each component in turn; the side a component
// starts with alternates when a component without redundant supplies gets a
// connection.
void ConnectRedundant(CRuleInterpreter& in) {
  const SSetClause first = ReadSetClause(in);
  in.Cursor().NextToken(kOpComma);
  const SSetClause second = ReadSetClause(in);
  static constexpr const char* kSides[2] = {"CLOSEST_LEFT", "CLOSEST_RIGHT"};
  int alternate = 1;
  for (IComponent* c1 : first.members) {
    int side = alternate;
    std::vector<IComponent*> candidates = OrderedFor(second, second.order, c1);
    for (int round = 0; !candidates.empty() && round < kMaxRedundantRounds; ++round) {
      std::vector<IComponent*> sideList = candidates;
      CConfigurationHelper::OrderRelativeTo(kSides[side], sideList, c1);
      side = 1 - side;
      for (IComponent* c2 : sideList) {
        int answer = 0;
        if (c1->GetPowerRedundancyType() != 0) {
          answer = ConnectPair(in, c1, first.connectorType, first.includeCards, c2, second.connectorType,
                               second.includeCards, {true, false, false});
        } else {
          for (int made = 0; made < kUnlimited; ++made) {
            if (ConnectPair(in, c1, first.connectorType, false, c2, second.connectorType, false, {}) != 0) break;
            alternate = 1 - alternate;
          }
          answer = ConnectPair(in, c1, first.connectorType, first.includeCards, c2, second.connectorType,
                               second.includeCards, {true, true, false});
        }
        if (answer == 0) break;  // the other side next
        std::erase(candidates, c2);
      }
    }
  }
}

// "ConnectRack" (["CURRENT_RACK" ","] {FactName ","}): the rack cabling
// program with the named facts and the memory's, each once, for the current
// rack or every rack; nothing without a current rack.
void ConnectRack(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  bool currentOnly = false;
  if (cursor.NextToken(0) == kIdentifier && cursor.TokenText() == "CURRENT_RACK") {
    currentOnly = true;
    cursor.NextToken(kOpComma);
  } else {
    cursor.Unget();
  }
  std::vector<std::string> facts;
  while (cursor.NextToken(0) == kIdentifier) {
    facts.push_back(cursor.TokenText());
    if (cursor.NextToken(0) != kOpComma) break;
  }
  cursor.Unget();
  for (const std::string& fact : in.GetMemory().GetFacts()) facts.push_back(fact);
  std::vector<std::string> unique;
  for (const std::string& fact : facts)
    if (std::find(unique.begin(), unique.end(), fact) == unique.end()) unique.push_back(fact);
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration != nullptr && configuration->GetCurrentRack() != nullptr)
    configuration->RunRackConnect(unique, currentOnly);
}

// "DeleteConnection" (["CHECK_INSIDE" ","] filter "," "CONNECTOR" "(" type
// ")"): the connections at the connectors of that type of every component
// that passes the filter.
void DeleteConnection(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  std::vector<IComponent*> candidates;
  in.GetMemory().CollectByTypeAndStatus("COMPONENT", candidates, 7, 29);
  const bool inside = cursor.NextToken(0) == kKwCheckInside;
  if (inside)
    cursor.NextToken(kOpComma);
  else
    cursor.Unget();
  const std::size_t filter = cursor.GetPosition();
  std::vector<IComponent*> kept;
  for (IComponent* candidate : candidates) {
    cursor.SetPosition(filter);
    if (in.MatchFilter(candidate, inside)) kept.push_back(candidate);
  }
  if (candidates.empty()) in.MatchFilter(nullptr, inside);
  cursor.NextToken(kOpComma);
  cursor.NextToken(kKwConnector);
  cursor.NextToken(kOpOpenParen);
  cursor.NextToken(kIdentifier);
  const std::string type = cursor.TokenText();
  cursor.NextToken(kOpCloseParen);
  if (CConfiguration* configuration = in.GetConfiguration())
    for (IComponent* component : kept) configuration->DisconnectConnectors(component, type);
}

}  // namespace rules::builtins
