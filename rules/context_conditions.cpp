// Conditions on why the program runs and what its working memory holds.
#include <string>
#include <vector>

#include "foundation/ini.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/group_component.h"
#include "model/icomponent.h"
#include "model/imported_item.h"
#include "model/model_services.h"
#include "model/rack_preferences.h"
#include "model/rule_engines.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/message_text.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

// The settings of the application, reached through the configuration's
// services; null outside an application.
CIni* SettingsOf(const CRuleInterpreter& in) {
  const CModelServices* services = in.GetServices();
  IAppServices* application = services != nullptr ? services->GetApplication() : nullptr;
  return application != nullptr ? &application->GetIni() : nullptr;
}

// filter, for one object that may be missing: a missing object reads the
// filter and answers false, whatever a "!" in it says.
bool ObjectPasses(CRuleInterpreter& in, const CVisualObject* object) {
  const bool passes = in.MatchFilter(object, false);
  return object != nullptr && passes;
}

// filter over `list`: true when one component passes; with nothing to test
// the arguments are passed over and the answer is false.
bool AnyPasses(CRuleInterpreter& in, const std::vector<IComponent*>& list) {
  if (list.empty()) {
    in.SkipArguments();
    return false;
  }
  return in.AnyPasses(list);
}

std::vector<IComponent*> WithoutParent(std::vector<IComponent*> list) {
  std::erase_if(list, [](const IComponent* c) { return c->GetParent() != nullptr; });
  return list;
}

}  // namespace

// "CanExecuteRule" (value): the rule number has not been marked by "DeleteRule".
bool CanExecuteRule(CRuleInterpreter& in) {
  return !in.GetMemory().IsRuleExecuted(std::to_string(in.GetValue(nullptr)));
}

// "Mode" (Fact): the working memory holds the fact, spelt exactly so.
bool Mode(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  return in.GetMemory().HasFact(in.Cursor().TokenText());
}

// "Preference" (keyword): the rack preferences answer the keyword's test.
bool Preference(CRuleInterpreter& in) {
  in.Cursor().NextToken(kKeywordClass);
  const CRackPreferences* preferences = RackPreferencesOf(in);
  return preferences != nullptr && preferences->IsPreferenceSet(in.Cursor().TokenText());
}

// "AskUser" (message text): the user answers OK. The question is asked at
// every evaluation, so programs guard it with facts.
bool AskUser(CRuleInterpreter& in) {
  const std::string text = ReadMessageText(in);
  const CModelServices* services = in.GetServices();
  return services != nullptr && services->AskQuestion(text, false);
}

// "CurrentCountry" (Country): the settings' current country, exactly.
bool CurrentCountry(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  CIni* ini = SettingsOf(in);
  return ini != nullptr && ini->GetCountryInfo() == in.Cursor().TokenText();
}

// "CurrentSolution" ("Solution"): the settings' current solution, exactly.
bool CurrentSolution(CRuleInterpreter& in) {
  in.Cursor().NextToken(kString);
  CIni* ini = SettingsOf(in);
  return ini != nullptr && ini->GetSolutionInfo() == in.Cursor().TokenText();
}

// "RackAutoConnect" (): the rack auto-connect program answers 7. It runs on
// an interpreter of its own; this run keeps its place.
bool RackAutoConnect(CRuleInterpreter& in) {
  CConfiguration* configuration = in.GetConfiguration();
  return configuration != nullptr && configuration->RunRackAutoConnect() == status::kDone;
}

// "AddBy" ("AUTO_ON_PLACEMENT" | "AUTO_CONNECT_PLACEMENT" | "UPGRADE_COMPONENT"):
// the nested placement run over the sorted components answers 7.
bool AddBy(CRuleInterpreter& in) {
  const TokenCode how = in.Cursor().NextToken(kKeywordClass);
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration == nullptr) return false;
  CRuleMemory& memory = in.GetMemory();
  std::vector<IComponent*> sorted = memory.GetSorted();
  switch (how) {
    case kKwAutoOnPlacement: {
      // Groups are placed member by member: each is dissolved into its
      // members, which take its place in the list and in the memory.
      std::vector<IComponent*> list;
      for (IComponent* component : sorted) {
        auto* group = component->IsA("GROUP", false) ? dynamic_cast<CGroupComponent*>(component) : nullptr;
        if (group == nullptr) {
          list.push_back(component);
          continue;
        }
        for (IComponent* member : group->GetObjectList()) {
          if (!member->MeetsMasks(3, 1)) continue;
          member->Detach();
          memory.AddObject(member);
          list.push_back(member);
        }
        memory.RemoveObject(group);
        configuration->DestroyComponent(group, true);
      }
      return configuration->RunAutoOnPlacement(list) == status::kDone;
    }
    case kKwAutoConnectPlacement:
      return configuration->RunComponentAutoConnect(sorted) == status::kDone;
    case kKwUpgradeComponent: {
      // Without a new component there is nothing to upgrade with: only the
      // cabling step runs.
      IRuleManager* manager = RuleManagerOf(in);
      CVisualObject* container = manager != nullptr ? manager->GetNotedAutoAddedParent() : nullptr;
      const std::vector<IComponent*> added = memory.GetNewComponents();
      if (container != nullptr && !added.empty()) container->AddChild(added.front());
      return configuration->RunComponentAutoConnect(sorted) == status::kDone;
    }
    default:
      return false;
  }
}

// "ComponentSelected" (filter): the selected component passes it.
bool ComponentSelected(CRuleInterpreter& in) { return ObjectPasses(in, in.GetMemory().GetSelected()); }

// "SlotContainer" (filter): the selected component's host (itself, or the
// mother board a card sits on) passes it.
bool SlotContainer(CRuleInterpreter& in) {
  CVisualObject* selected = in.GetMemory().GetSelected();
  return ObjectPasses(in, selected != nullptr ? selected->GetHostComponent() : nullptr);
}

// "CurrentContainer" (filter): the target of the drag or drop passes it.
bool CurrentContainer(CRuleInterpreter& in) {
  const IRuleManager* manager = RuleManagerOf(in);
  return ObjectPasses(in, manager != nullptr ? manager->GetDragTarget() : nullptr);
}

// "ComponentAdded" (filter): a component the event is about passes it.
bool ComponentAdded(CRuleInterpreter& in) { return AnyPasses(in, in.GetMemory().GetNewComponents()); }

// "NotPlaced" (filter): a component of the memory without a parent passes it.
bool NotPlaced(CRuleInterpreter& in) {
  // While a build places its parts, one is found at once among the types the
  // filter names; only an answer of false needs a look at every component.
  const std::size_t start = in.Cursor().GetPosition();
  const auto free = [](const IComponent& c) { return c.MeetsMasks(7, 29) && c.GetParent() == nullptr; };
  if (in.FindComponent(free) != nullptr) return true;
  in.Cursor().SetPosition(start);
  std::vector<IComponent*> components;
  in.GetMemory().CollectByTypeAndStatus("COMPONENT", components, 7, 29);
  return AnyPasses(in, WithoutParent(std::move(components)));
}

// "NotPlacedComponentAdded" (filter): a component the event is about that
// has no parent passes it.
bool NotPlacedComponentAdded(CRuleInterpreter& in) {
  return AnyPasses(in, WithoutParent(in.GetMemory().GetNewComponents()));
}

// "ComponentToDelete" (filter ["," neighbour test]): a component to delete
// passes the filter, and the first that does passes the neighbour test.
bool ComponentToDelete(CRuleInterpreter& in) {
  const std::vector<IComponent*> deleted = in.GetMemory().GetDeleted();
  if (deleted.empty()) {
    in.SkipArguments();
    return false;
  }
  std::vector<IComponent*> passing;
  in.FilterList(deleted, passing);
  bool holds = !passing.empty();
  if (in.Cursor().NextToken(0) == kOpComma) {
    std::vector<IComponent*> first;
    if (!passing.empty()) first.push_back(passing.front());
    holds = CheckNeighbours(in, first) && holds;
  } else {
    in.Cursor().Unget();
  }
  return holds;
}

// "IsImported" (Type): a component of the type came with an imported option part.
bool IsImported(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  for (const IComponent* component : ComponentsOfType(in, in.Cursor().TokenText()))
    if (IsImportedItem(*component)) return true;
  return false;
}

// "CountUsUsed" (filter comparison): the catalog height units of the memory's
// components that pass the filter, summed and compared.
bool CountUsUsed(CRuleInterpreter& in) {
  if (const std::optional<int> kept = in.SelectedHeightUnits()) return in.CompareInt(*kept, nullptr);
  int units = 0;
  for (const IComponent* component : in.SelectComponents()) units += component->GetHeightUnits();
  return in.CompareInt(units, nullptr);
}

// "FindGroup" (GroupType "," filter comparison): a group of the type holds as
// many components of the filter as the comparison asks.
bool FindGroup(CRuleInterpreter& in) { return FindGroupOf(in) != nullptr; }

}  // namespace rules::builtins
