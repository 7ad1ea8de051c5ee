// Deletion, naming and message actions.
#include <memory>
#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/model_services.h"
#include "model/rule_engines.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/message_item.h"
#include "rules/message_text.h"
#include "model/object_ref.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

// The same components as references, so that one destroyed together with an
// earlier one (its holder) is known as gone.
std::vector<CObjectRef> RefsOf(const std::vector<IComponent*>& components) {
  return {components.begin(), components.end()};
}

}  // namespace

// "Delete" (filter ["," "EMPTY"]): destroys the components of the filter
// (masks 3 and 29), with "EMPTY" only those that hold nothing, and records
// them as deleted. The selection stays where it is under "IGNORE_MAKE_SELECTED".
void Delete(CRuleInterpreter& in) {
  CRuleMemory& memory = in.GetMemory();
  std::vector<IComponent*> candidates;
  memory.CollectByTypeAndStatus("COMPONENT", candidates, 3, 29);
  if (candidates.empty()) {
    in.SkipArguments();
    return;
  }
  std::vector<IComponent*> chosen;
  in.FilterList(candidates, chosen);
  if (in.Cursor().NextToken(0) == kOpComma) {
    // Any other word than "EMPTY" is read and has no effect.
    if (in.Cursor().NextToken(0) == kKwEmpty) {
      std::erase_if(chosen, [](const IComponent* c) {
        std::vector<IComponent*> held;
        c->CollectDescendants(held, 7, 29);
        return !held.empty();
      });
    }
  } else {
    in.Cursor().Unget();
  }
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration == nullptr) return;
  const bool keepSelection = memory.HasFact("IGNORE_MAKE_SELECTED");
  for (const CObjectRef& ref : RefsOf(chosen)) {
    IComponent* component = ref.GetComponent();
    if (component == nullptr) continue;  // gone with its holder
    ForgetComponent(in, *component);
    // Recorded while it still exists: the list keeps its identity only.
    memory.AddDeleted(component);
    configuration->DestroyComponent(component, keepSelection);
  }
}

// "DeleteComponentInto" (filter "," filter): destroys the components of the
// second filter inside the containers of the first (masks 3 and 29), keeping
// the selection. They are not recorded as deleted.
void DeleteComponentInto(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  std::vector<IComponent*> candidates;
  in.GetMemory().CollectByTypeAndStatus("COMPONENT", candidates, 3, 29);
  const std::vector<IComponent*> containers = FilterComponents(in, candidates);
  cursor.NextToken(kOpComma);
  CConfiguration* configuration = in.GetConfiguration();
  if (containers.empty() || configuration == nullptr) {
    in.SkipArguments();
    return;
  }
  const std::size_t contents = cursor.GetPosition();
  for (const CObjectRef& containerRef : RefsOf(containers)) {
    const IComponent* container = containerRef.GetComponent();
    if (container == nullptr) continue;
    std::vector<IComponent*> inside;
    container->CollectDescendants(inside, 3, 29);
    for (const CObjectRef& ref : RefsOf(inside)) {
      IComponent* component = ref.GetComponent();
      if (component == nullptr) continue;
      cursor.SetPosition(contents);
      if (!in.MatchFilter(component, false)) continue;
      ForgetComponent(in, *component);
      configuration->DestroyComponent(component, true);
    }
  }
  cursor.SetPosition(contents);
  in.SkipArguments();
}

// "DeleteComponentsOfFamily" ("Family"): every component of the family inside
// the first new rack, associated components included, is detached and queued
// for deletion at idle time. They leave the working memory at once, so that no
// later statement of the run places a component about to be deleted.
void DeleteComponentsOfFamily(CRuleInterpreter& in) {
  in.Cursor().NextToken(kString);
  const std::string family = in.Cursor().TokenText();
  const IComponent* rack = in.GetMemory().FindNewComponent("RACK");
  CConfiguration* configuration = in.GetConfiguration();
  if (rack == nullptr || configuration == nullptr) return;
  std::vector<IComponent*> inside;
  rack->CollectDescendantsAll(inside, -1, -1);
  std::vector<IComponent*> discarded;
  for (IComponent* component : inside) {
    if (!component->IsA(family, false)) continue;
    // An associated component belongs to the component it came with and goes
    // with it; on its own it cannot leave its owner.
    if (component->IsAssociated()) {
      LogNote(in, CLogFile::kDebug, "DeleteComponentsOfFamily",
              component->GetDescription() + " kept: it goes with the component it belongs to");
      continue;
    }
    discarded.push_back(component);
  }
  for (const CObjectRef& ref : RefsOf(discarded)) {
    IComponent* component = ref.GetComponent();
    if (component == nullptr) continue;
    ForgetComponent(in, *component);
    component->Detach();
    configuration->DiscardComponent(component);
  }
}

// "DeleteAutoAdded" (Type): deletes, through the rules, the component the last
// "AUTO_ADDED" search noted, when the rules added it and it is of the type.
void DeleteAutoAdded(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  const std::string type = in.Cursor().TokenText();
  IRuleManager* manager = RuleManagerOf(in);
  CConfiguration* configuration = in.GetConfiguration();
  IComponent* noted = manager != nullptr ? manager->GetNotedAutoAdded() : nullptr;
  if (noted == nullptr || configuration == nullptr) return;
  if (noted->GetAddedBy() != CVisualObject::kAddedByRules || !noted->IsA(type, false)) return;
  ForgetComponent(in, *noted);
  configuration->DeleteComponent(noted, false);
}

// "SetNames" (Type "," Name): the catalog name, description and display name
// of every component of the type become the token's text.
void SetNames(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  const std::string type = cursor.TokenText();
  cursor.NextToken(kOpComma);
  cursor.NextToken(0);
  const std::string name = cursor.TokenText();
  for (IComponent* component : ComponentsOfType(in, type)) {
    component->SetCatalogName(name);
    component->SetDescription(name);
    component->SetName(name);
  }
}

// "ShowError" (message text): an error box, unless "IGNORE_MESSAGE" is set.
void ShowError(CRuleInterpreter& in) {
  if (in.GetMemory().HasFact("IGNORE_MESSAGE")) {
    in.SkipArguments();
    return;
  }
  const std::string text = ReadMessageText(in);
  if (const CModelServices* services = in.GetServices()) services->ShowErrorMessage(text, false);
}

// "AddMessage" (Kind "," message text): one item for the validation report.
void AddMessage(CRuleInterpreter& in) {
  in.Cursor().NextToken(kIdentifier);
  std::string kind = in.Cursor().TokenText();
  in.Cursor().NextToken(kOpComma);
  std::string text = ReadMessageText(in);
  in.GetMemory().AddMessage(std::make_unique<CMessageItem>(std::move(kind), std::move(text)));
}

// "ValidateRack" ([Fact { "," Fact }]): the rack validation with the facts;
// its messages join the working memory's.
void ValidateRack(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  std::vector<std::string> facts;
  if (cursor.NextToken(0) == kIdentifier) {
    facts.push_back(cursor.TokenText());
    while (cursor.NextToken(0) == kOpComma) {
      cursor.NextToken(kIdentifier);
      facts.push_back(cursor.TokenText());
    }
  }
  cursor.Unget();
  CConfiguration* configuration = in.GetConfiguration();
  if (configuration == nullptr) return;
  std::vector<std::unique_ptr<CMessageItem>> messages;
  configuration->ValidateRack(facts, messages);
  for (std::unique_ptr<CMessageItem>& message : messages) in.GetMemory().AddMessage(std::move(message));
}

}  // namespace rules::builtins
