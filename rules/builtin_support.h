// What the condition and action built-ins share beyond the interpreter's own
// reading operations: the way to the configuration's services and rule
// manager, catalog identifiers, the free components a placement starts from,
// forgetting and extracting components, the group search and the neighbour
// test. Every operation reads the program through the interpreter's cursor and
// leaves it where the built-in's syntax goes on.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CModelServices;
class CRackPreferences;
class CRuleInterpreter;
class CTBase;
class CVisualObject;
class IComponent;
class IRuleManager;

namespace rules {

/// The configuration's rule manager; null without a configuration or manager.
IRuleManager* RuleManagerOf(const CRuleInterpreter& in);
/// The document's rack preferences; null without a document.
CRackPreferences* RackPreferencesOf(const CRuleInterpreter& in);
/// Logs `text` at `level` to the program's log (nothing without one), with
/// the built-in's name and the program's file and line. Inside a run only.
void LogNote(CRuleInterpreter& in, int level, std::string_view builtin, std::string_view text);

/// The global identifier a program's catalog identifier names: the token
/// without its leading "GID_" (only that prefix: "GID_DIG7" is "DIG7"); a
/// token without the prefix as it stands.
std::string CatalogIdOf(std::string_view token);
/// The part number a program's cable term names: the token without its
/// leading "PN_" (exactly that prefix: "PN_NP1" is "NP1"); a token without the
/// prefix as it stands.
std::string PartNumberOf(std::string_view token);
/// Reads a catalog identifier and answers its row; null (with a level-3 log
/// entry naming the identifier) when the catalog has none.
const CTBase* ReadCatalogRow(CRuleInterpreter& in, std::string_view builtin);

/// The components of `type` in the object list, whatever their status, in
/// list order.
std::vector<IComponent*> ComponentsOfType(const CRuleInterpreter& in, std::string_view type);
/// The components of `type` in the object list (every status bit) that have
/// no parent, in list order: the sources of the placements.
std::vector<IComponent*> FreeComponents(const CRuleInterpreter& in, std::string_view type);

/// Takes `component` and all its descendants out of the object list; the
/// components themselves are not changed.
void ForgetComponent(CRuleInterpreter& in, IComponent& component);
/// Detaches every descendant of `component` whose internal status is not
/// exactly 2 from its holder, then adds every descendant and the component
/// to the object list: its parts become free components of the run.
void ExtractParts(CRuleInterpreter& in, IComponent& component);

/// The components of `in` that pass the filter at the cursor (put back
/// before each). With `in` empty the filter is still read, as for no object,
/// so that what follows it is read in place.
std::vector<IComponent*> FilterComponents(CRuleInterpreter& in, std::span<IComponent* const> list);

/// term { ("||" | "&&") term } at the cursor: equal precedence, from the
/// left, every term evaluated (`term` reads one); the cursor ends on the
/// token after the last term.
bool CombineTerms(CRuleInterpreter& in, const std::function<bool()>& term);

/// What a condition list matched: how many items it held for (1 for an
/// empty list whose conditions held once), and their indices.
struct SConditionMatches {
  int count = 0;
  std::vector<std::size_t> items;
};
/// condition { "," condition } at the cursor, each condition beginning with
/// a built-in name: for each of `count` items (once, with a cleared key, when
/// there is none) `setKey` makes the item the memory's connection key and the
/// conditions are evaluated from the first; with `swapAllowed`, the first
/// failure exchanges the key's ends and starts the conditions again. The item
/// counts when every condition held. The cursor ends after the last condition.
SConditionMatches MatchConditionList(CRuleInterpreter& in, std::size_t count,
                                     const std::function<void(std::size_t)>& setKey, bool swapAllowed);
/// ["UNSWITCH" ","] condition { "," condition }: the condition list over the
/// memory's connection records (swapping unless "UNSWITCH"); the indices are
/// those of CRuleMemory::GetConnectionRecords.
SConditionMatches MatchConnectionRecords(CRuleInterpreter& in);

/// GroupType "," filter comparison: the first group of the type in the
/// object list (masks 3 and 1) whose descendants (the same masks) that pass
/// the filter are as many as the comparison asks. Null when none is; without
/// any group of the type the rest of the arguments is passed over.
IComponent* FindGroupOf(CRuleInterpreter& in);

/// ["!"] ("check_above" | "check_below") "(" filter ["," "U_GAP" "[" value "]"] ")":
/// true when every component of `list` has a neighbour of the filter's kind
/// directly above (below) it in its holder, or, with "U_GAP", that many free
/// units away; "!" negates. An empty list answers false (not negated). The
/// cursor ends after the test's ")".
bool CheckNeighbours(CRuleInterpreter& in, std::span<IComponent* const> list);

/// The rack-unit number of the lowest (`highest` false) or highest mounting
/// node the object occupies in its holder: the first accepted name of the
/// node that reads as a non-zero number once its leading "U"s are removed; 0
/// when none does or the object occupies nothing.
int UnitNumberOf(const CVisualObject& object, bool highest);

}  // namespace rules
