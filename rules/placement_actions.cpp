// Placement actions: components into racks, containers, groups and the suite,
// out of them again, and new parts into the working memory.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/tbase.h"
#include "foundation/log_file.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/group_component.h"
#include "model/icomponent.h"
#include "model/model_services.h"
#include "model/rack_preferences.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_token.h"

namespace rules::builtins {
namespace {

// Where a target clause restricts a placement to.
struct SHints {
  CNameList names;
  float low = 0.0f;
  float high = 0.0f;
  bool range = false;
};

// The number a token's text reads as (an integer or a real number); 0 for
// any other text.
double NumberOf(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0.0;
}

// True when `target` is `source` or lies inside it: a component cannot be
// put into itself or into its own parts.
bool IsWithin(const CVisualObject* target, const CVisualObject* source) {
  for (const CVisualObject* o = target; o != nullptr; o = o->GetParent())
    if (o == source) return true;
  return false;
}

// ["space" "(" Name ")"]
void ReadSpaceClause(CRuleInterpreter& in, SHints& hints) {
  CRuleCursor& cursor = in.Cursor();
  if (cursor.NextToken(0) != kKwSpace) {
    cursor.Unget();
    return;
  }
  cursor.NextToken(kOpOpenParen);
  cursor.NextToken(kIdentifier);
  hints.names = {cursor.TokenText()};
  cursor.NextToken(kOpCloseParen);
}

// ["range" "(" number "," number ")"]: limits in rack units.
void ReadRangeClause(CRuleInterpreter& in, SHints& hints) {
  CRuleCursor& cursor = in.Cursor();
  if (cursor.NextToken(0) != kKwRange) {
    cursor.Unget();
    return;
  }
  cursor.NextToken(kOpOpenParen);
  cursor.NextToken(0);
  hints.low = static_cast<float>(NumberOf(cursor.TokenText()));
  cursor.NextToken(kOpComma);
  cursor.NextToken(0);
  hints.high = static_cast<float>(NumberOf(cursor.TokenText()));
  cursor.NextToken(kOpCloseParen);
  hints.range = true;
}

// ["set_status" "(" ("INTERN" "," number | "EXTERN" "," identifier) ")"],
// applied to `source` when there is one. The external number is written as
// an identifier or, since no identifier can be a number, as an integer.
void ReadStatusClause(CRuleInterpreter& in, IComponent* source) {
  CRuleCursor& cursor = in.Cursor();
  if (cursor.NextToken(0) != kKwSetStatus) {
    cursor.Unget();
    return;
  }
  cursor.NextToken(kOpOpenParen);
  const bool internal = cursor.NextToken(kKeywordClass) == kKwIntern;
  cursor.NextToken(kOpComma);
  if (cursor.NextToken(0) != kInteger && !internal) cursor.Expect(kIdentifier);
  const int status = static_cast<int>(NumberOf(cursor.TokenText()));
  cursor.NextToken(kOpCloseParen);
  if (source == nullptr) return;
  if (internal)
    source->SetStatusInt(status);
  else
    source->SetStatusExt(status);
}

// Tries `source` in each target in order until one takes it (answer 0) or it
// has a parent (the floor answers 7 and keeps it). The last answer; a target
// that refuses at once (a full rack, while a build fills the racks after it)
// is not asked and answers 0x10000001.
template <class Add>
int TryTargets(IComponent& source, const std::vector<CVisualObject*>& targets, const CNameList& names,
               Add&& add) {
  int answer = status::kDoesNotFit;
  for (CVisualObject* target : targets) {
    if (answer == status::kPlaced || source.GetParent() != nullptr) break;
    if (IsWithin(target, &source)) continue;
    answer = target->RefusesAtOnce(source, names) ? status::kDoesNotFit : add(*target);
  }
  return answer;
}

// Which targets of one clause refuse at once every source that needs a space
// and has a given base: a build tries the parts left over in every target of
// a pass after the targets are full. Nothing a clause does frees a target (a
// source is placed only while it has no parent), but a try turns the source
// and all it holds to the target's base, and a full target refuses at once
// only while the try would not turn it: so a try of a source that is or
// holds a target forgets what was counted.
class CFullTargets {
 public:
  CFullTargets(const std::vector<CVisualObject*>& targets, const CNameList& names)
      : targets_(targets), names_(names) {}
  /// True when every target refuses `source` at once, whatever its size.
  bool RefuseAll(const IComponent& source) {
    if (source.GetStatusInt() == 2) return false;
    const int base = source.GetBase();
    auto known = std::find_if(full_.begin(), full_.end(), [base](const SRun& r) { return r.base == base; });
    if (known == full_.end()) known = full_.insert(full_.end(), SRun{base, 0});
    while (known->count < targets_.size() && targets_[known->count]->RefusesAllAtOnce(base, names_)) ++known->count;
    return known->count == targets_.size();
  }
  /// Tells that `source` was tried: the counts no longer hold when a target
  /// turned with it.
  void Tried(const IComponent& source) {
    if (full_.empty()) return;
    if (std::any_of(targets_.begin(), targets_.end(), [&](CVisualObject* t) { return IsWithin(t, &source); }))
      full_.clear();
  }

 private:
  // For one base: how many targets from the first refuse all such sources.
  struct SRun {
    int base;
    std::size_t count;
  };
  const std::vector<CVisualObject*>& targets_;
  const CNameList& names_;
  std::vector<SRun> full_;
};

// The sources of a clause: the placed ones leave the working memory, with
// their parts, as they are placed, and the list when the clause is done (one
// pass over it, not one for each placement). Nothing changes the list while
// the clause runs, so a placed source is marked by its place in it: a build
// tries every part left on each of its passes.
class CSources {
 public:
  explicit CSources(std::vector<IComponent*>& sources) : sources_(sources) {}
  CSources(const CSources&) = delete;
  CSources& operator=(const CSources&) = delete;
  ~CSources() {
    if (placed_.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i)
      if (placed_[i] == 0) sources_[kept++] = sources_[i];
    sources_.resize(kept);
  }
  /// The sources as they were when the clause began, in order.
  const std::vector<IComponent*>& Tried() const { return sources_; }
  /// Takes out the source at `index` of Tried().
  void TakeOut(CRuleInterpreter& in, std::size_t index) {
    if (placed_.empty()) placed_.resize(sources_.size(), 0);
    placed_[index] = 1;
    ForgetComponent(in, *sources_[index]);
  }

 private:
  std::vector<IComponent*>& sources_;
  std::vector<std::uint8_t> placed_;  // beside each source once one is placed
};

// target clause: Type ["space" "(" Name ")"] ["range" "(" n "," n ")"] [set_status clause]
void PlaceInto(CRuleInterpreter& in, std::vector<IComponent*>& sources) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  std::vector<CVisualObject*> targets;
  in.GetMemory().CollectByType(cursor.TokenText(), targets);
  SHints hints;
  ReadSpaceClause(in, hints);
  ReadRangeClause(in, hints);
  // The status clause names the first source tried in this clause.
  CSources clause(sources);
  CFullTargets full(targets, hints.names);
  const std::vector<IComponent*>& tried = clause.Tried();
  for (std::size_t i = 0; i < tried.size(); ++i) {
    IComponent* source = tried[i];
    int answer = status::kDoesNotFit;
    if (!full.RefuseAll(*source)) {
      answer = TryTargets(*source, targets, hints.names, [&](CVisualObject& target) {
        return target.AddChild(source, hints.names, hints.low, hints.high, hints.range);
      });
      full.Tried(*source);
    }
    if (answer == status::kPlaced) clause.TakeOut(in, i);
    if (source == tried.front()) ReadStatusClause(in, source);
  }
  if (tried.empty()) ReadStatusClause(in, nullptr);
}

// Type "IN" target clause { "," target clause }, for the free components of
// Type (only the first with `onlyFirst`); `before` and `after` run on the
// sources before the clauses and on those left unplaced after them.
template <class Before, class After>
void PlaceByClauses(CRuleInterpreter& in, bool onlyFirst, Before&& before, After&& after) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  std::vector<IComponent*> sources = FreeComponents(in, cursor.TokenText());
  if (onlyFirst && sources.size() > 1) sources.erase(sources.begin() + 1, sources.end());
  for (IComponent* source : sources) before(*source);
  cursor.NextToken(kKwIn);
  do {
    PlaceInto(in, sources);
  } while (cursor.NextToken(0) == kOpComma);
  cursor.Unget();
  for (IComponent* source : sources) after(*source);
}

void NoChange(IComponent&) {}

// A bay word: "TWO_BAYS", "THREE_BAYS", "FOUR_BAYS", or any other keyword for
// the bay count of the rack preferences.
int ReadBayWord(CRuleInterpreter& in) {
  switch (in.Cursor().NextToken(kKeywordClass)) {
    case kKwTwoBays:
      return 2;
    case kKwThreeBays:
      return 3;
    case kKwFourBays:
      return 4;
    default: {
      const CModelServices* services = in.GetServices();
      return services != nullptr ? services->GetRackBays() : 2;
    }
  }
}

// member clause: "[" filter "," value "]": up to value components of the
// filter (masks 3 and 1) move into the group, at its end or its front.
void AddGroupMembers(CRuleInterpreter& in, CGroupComponent& group, bool atEnd) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kOpOpenBracket);
  std::vector<IComponent*> candidates;
  in.GetMemory().CollectByTypeAndStatus("COMPONENT", candidates, 3, 1);
  const std::vector<IComponent*> kept = FilterComponents(in, candidates);
  cursor.NextToken(kOpComma);
  int count = in.GetValue(nullptr);
  cursor.NextToken(kOpCloseBracket);
  for (IComponent* member : kept) {
    if (count <= 0) break;
    // A group cannot hold itself or what holds it.
    if (IsWithin(&group, member)) continue;
    member->Detach();
    group.AddMember(member, atEnd);
    ForgetComponent(in, *member);
    --count;
  }
}

}  // namespace

// "Place" (Type "IN" target clauses): the first free component of the type
// into the first target that takes it.
void Place(CRuleInterpreter& in) { PlaceByClauses(in, true, NoChange, NoChange); }

// "PlaceAll" (Type "IN" target clauses): every free component of the type.
void PlaceAll(CRuleInterpreter& in) { PlaceByClauses(in, false, NoChange, NoChange); }

// "PlaceRotate" (Type "IN" target clauses): "Place" turned by a quarter; a
// source no target took is turned back.
void PlaceRotate(CRuleInterpreter& in) {
  PlaceByClauses(
      in, true, [](IComponent& c) { c.SetBase(2); }, [](IComponent& c) { c.ResetBase(); });
}

// "PlaceAllAlt" (Type "IN" Type ["space" "(" Name ")"] { "," ... }): every free
// component of the type at the end or the front of the targets, by the rack
// sequence mode: expanding one way, the other, or alternating.
void PlaceAllAlt(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  std::vector<IComponent*> sources = FreeComponents(in, cursor.TokenText());
  cursor.NextToken(kKwIn);
  const CRackPreferences* preferences = RackPreferencesOf(in);
  const int mode = preferences != nullptr ? preferences->GetSequenceMode() : 0;
  do {
    cursor.NextToken(kIdentifier);
    std::vector<CVisualObject*> targets;
    in.GetMemory().CollectByType(cursor.TokenText(), targets);
    SHints hints;
    ReadSpaceClause(in, hints);
    const std::size_t held = targets.empty() ? 0 : targets.front()->GetObjectList().size();
    const bool atFront = mode == CRackPreferences::kExpandRight ||
                         (mode == CRackPreferences::kAlternateLeftRight && held > 0 && held % 2 == 0);
    CSources clause(sources);
    const std::vector<IComponent*>& tried = clause.Tried();
    for (std::size_t i = 0; i < tried.size(); ++i) {
      IComponent* source = tried[i];
      const int answer = TryTargets(*source, targets, hints.names, [&](CVisualObject& target) {
        return atFront ? target.InsertChild(source, hints.names) : target.AddChild(source, hints.names);
      });
      if (answer == status::kPlaced) clause.TakeOut(in, i);
    }
  } while (cursor.NextToken(0) == kOpComma);
  cursor.Unget();
}

// "PlaceAllRotate" (["FilterByBay" "(" bay "," "SET" "(" bay ")" ")" ","] Type
// ["CHECKNOT" "(" filter ")"] "IN" Type ["space" "(" Name ")"] { "," ... }):
// every free component of the type, turned, into side compartments: with the
// bay filter only into empty ones or ones of that bay count (an empty one
// takes the SET count), never into one that holds something of the CHECKNOT
// filter.
void PlaceAllRotate(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  int bayFilter = 0;
  int baysWhenEmpty = 0;
  if (cursor.NextToken(0) == kBiFilterByBay) {
    cursor.NextToken(kOpOpenParen);
    bayFilter = ReadBayWord(in);
    cursor.NextToken(kOpComma);
    cursor.NextToken(kKwSet);
    cursor.NextToken(kOpOpenParen);
    baysWhenEmpty = ReadBayWord(in);
    cursor.NextToken(kOpCloseParen);
    cursor.NextToken(kOpCloseParen);
    cursor.NextToken(kOpComma);
  } else {
    cursor.Unget();
    const CModelServices* services = in.GetServices();
    baysWhenEmpty = services != nullptr ? services->GetRackBays() : 2;
  }

  cursor.NextToken(kIdentifier);
  std::vector<IComponent*> sources = FreeComponents(in, cursor.TokenText());
  for (IComponent* source : sources) source->SetBase(2);

  std::size_t exclusion = 0;
  const bool checkNot = cursor.NextToken(0) == kKwChecknot;
  if (checkNot) {
    cursor.NextToken(kOpOpenParen);
    exclusion = cursor.GetPosition();
    in.SkipArguments();
    cursor.NextToken(kOpCloseParen);
  } else {
    cursor.Unget();
  }

  cursor.NextToken(kKwIn);
  do {
    cursor.NextToken(kIdentifier);
    std::vector<CVisualObject*> targets;
    in.GetMemory().CollectByType(cursor.TokenText(), targets);
    if (bayFilter != 0) {
      std::erase_if(targets, [&](const CVisualObject* t) {
        std::vector<IComponent*> held;
        t->CollectDescendants(held, -1, -1);
        return !held.empty() && t->GetBays() != bayFilter;
      });
    }
    SHints hints;
    ReadSpaceClause(in, hints);
    const std::size_t clauseEnd = cursor.GetPosition();
    CSources clause(sources);
    const std::vector<IComponent*>& tried = clause.Tried();
    for (std::size_t i = 0; i < tried.size(); ++i) {
      IComponent* source = tried[i];
      CVisualObject* emptyTaker = nullptr;
      const int answer = TryTargets(*source, targets, hints.names, [&](CVisualObject& target) {
        const std::vector<IComponent*> held = target.GetObjectList();
        if (checkNot) {
          bool excluded = false;
          for (const IComponent* h : held) {
            cursor.SetPosition(exclusion);
            excluded = in.MatchFilter(h, false) || excluded;
          }
          if (excluded) return status::kDoesNotFit;
        }
        const int result = target.AddChild(source, hints.names);
        emptyTaker = held.empty() ? &target : nullptr;
        return result;
      });
      if (answer != status::kPlaced) continue;
      if (emptyTaker != nullptr) emptyTaker->SetBays(baysWhenEmpty);
      clause.TakeOut(in, i);
    }
    cursor.SetPosition(clauseEnd);
  } while (cursor.NextToken(0) == kOpComma);
  cursor.Unget();
  for (IComponent* source : sources) source->ResetBase();
}

// "SendToFloor" (Type): every component of the type onto the floor. They stay
// in the working memory; a component that still has a holder stays where it
// is, since no component may have two.
void SendToFloor(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  const std::string type = in.Cursor().TokenText();
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration == nullptr) return;
  std::vector<IComponent*> components;
  in.GetMemory().CollectByTypeAndStatus(type, components, -1, -1);
  for (IComponent* component : components) {
    if (component->GetParent() != nullptr) {
      LogNote(in, CLogFile::kDebug, "SendToFloor",
              component->GetDescription() + " left where it is: it has a holder");
      continue;
    }
    configuration->GetFloorArea().AddChild(component);
  }
}

// "AddShelf" (Type): the auxiliary component that the first new component of
// the type names ("auxcmp") joins the working memory with its parts.
void AddShelf(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  const IComponent* added = in.GetMemory().FindNewComponent(in.Cursor().TokenText());
  CConfiguration* configuration = in.GetConfiguration();
  if (added == nullptr || configuration == nullptr) return;
  const std::string gid = added->GetAuxComponent();
  if (gid.empty()) return;
  const CTBase* row = configuration->GetCatalogItem(gid);
  IComponent* shelf = row != nullptr ? row->CreateComponent() : nullptr;
  if (shelf == nullptr) {
    LogNote(in, CLogFile::kWarning, "AddShelf", "no auxiliary component " + gid);
    return;
  }
  ExtractParts(in, *shelf);
}

// "AddGroup" (catalog identifier { ("," | "ADD") member clause }): a new group
// of the row in the working memory, filled by the member clauses.
void AddGroup(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  const CTBase* row = ReadCatalogRow(in, "AddGroup");
  IComponent* made = row != nullptr ? row->CreateComponent() : nullptr;
  auto* group = dynamic_cast<CGroupComponent*>(made);
  if (group == nullptr) {
    if (made != nullptr) {
      LogNote(in, CLogFile::kWarning, "AddGroup", row->GetGid() + " is no group");
      delete made;
    }
    in.SkipArguments();
    return;
  }
  in.GetMemory().AddObject(group);
  for (TokenCode next = cursor.NextToken(0); next == kOpComma || next == kKwAdd; next = cursor.NextToken(0))
    AddGroupMembers(in, *group, true);
  cursor.Unget();
}

// "AddToGroup" (GroupType "," filter comparison ("AddTop" | "AddBottom")
// member clause): members into the first group the search finds, at its end
// ("AddTop") or its front ("AddBottom").
void AddToGroup(CRuleInterpreter& in) {
  auto* group = dynamic_cast<CGroupComponent*>(FindGroupOf(in));
  if (group == nullptr) {
    in.SkipArguments();
    return;
  }
  const bool atEnd = in.Cursor().NextToken(kKeywordClass) != kKwAddBottom;
  AddGroupMembers(in, *group, atEnd);
}

// "RemoveContainer" (filter): the components of the filter (masks 3 and 1)
// leave their holders and become free components of the run.
void RemoveContainer(CRuleInterpreter& in) {
  std::vector<IComponent*> candidates;
  in.GetMemory().CollectByTypeAndStatus("COMPONENT", candidates, 3, 1);
  for (IComponent* component : FilterComponents(in, candidates)) component->Detach();
}

}  // namespace rules::builtins
