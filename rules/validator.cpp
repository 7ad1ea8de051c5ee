/*
 * Loads two rule programs once and runs them on demand over the configuration's objects. Each
 * validation builds its own interpreter, fills the working memory, runs a program and moves the
 * resulting messages into the caller's list. The whole-configuration check makes one run over
 * everything, while the rack check reuses one interpreter and clears it before each rack. The
 * report path is the first check followed by handing copies to the window.
 */
#include "rules/validator.h"

#include "foundation/ini.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/object_ref.h"
#include "model/simple_data.h"
#include "model/simple_data_manager.h"
#include "rules/rule_dialogs.h"
#include "rules/rule_files.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_manager.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"

namespace {

constexpr int kAllBits = -1;

// Appends to `out` without clearing it, so messages from successive rack runs add up in run order.
void TakeMessages(CRuleInterpreter& in, std::vector<std::unique_ptr<CMessageItem>>& out) {
  for (auto& item : in.GetMemory().TakeMessages()) out.push_back(std::move(item));
}

}  // namespace

CValidator::CValidator(CConfiguration& configuration, IRuleDialogs* dialogs) : configuration_(configuration) {
  CModelServices& services = configuration_.GetServices();
  IAppServices* app = services.GetApplication();
  const std::string solutionPath = app != nullptr ? app->GetIni().GetSolutionPath() : std::string();
  auto programs = rules::LoadRulePrograms(rules::RuleOwner::kValidator, services.GetAppDirectory(), solutionPath,
                                          app != nullptr ? &app->GetPrompt() : nullptr, services.GetLog());
  // The positions matter: the loader's first program checks the whole configuration, its second
  // the racks.
  validation_ = std::move(programs[0]);
  rackValidation_ = std::move(programs[1]);
  if (dialogs != nullptr) report_ = dialogs->CreateValidationReport(services.GetDocument());
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
CValidator::~CValidator() = default;

void CValidator::AddObjectWithDescendants(CVisualObject& object, CRuleInterpreter& in) {
  std::vector<IComponent*> descendants;
  object.CollectDescendants(descendants, kAllBits, kAllBits);
  for (IComponent* d : descendants) in.AddObject(d);
  in.AddObject(&object);
}

int CValidator::Validate(std::vector<std::unique_ptr<CMessageItem>>& out) {
  CRuleInterpreter in(&configuration_);
  std::vector<IComponent*> components;
  configuration_.CollectComponents(components, kAllBits, kAllBits);
  for (IComponent* component : components) AddObjectWithDescendants(*component, in);
  for (IComponent* appended : configuration_.GetSuiteArea().GetAppendedList()) AddObjectWithDescendants(*appended, in);
  // The loose option items, one per part number: the program tells the user
  // of each kind once.
  const std::vector<CSimpleData*>& loose = configuration_.GetSimpleDataManager().GetLooseItems();
  // With part numbers A, B, A the program sees the first A and B, but not the second A.
  for (CSimpleData* item :
       FirstOfEachPartNumber(std::span<CSimpleData* const>(loose), [](const CSimpleData& i) { return i.GetPartNumber(); }))
    in.GetMemory().AddOptionItem(item);
  const int result = in.Run(*validation_);
  TakeMessages(in, out);
  return result;
}

int CValidator::ValidateRacks(const std::vector<std::string>& facts,
                              std::vector<std::unique_ptr<CMessageItem>>& out) {
  CRuleInterpreter in(&configuration_);
  int result = 0;
  const std::vector<IComponent*> objects = configuration_.GetSuiteArea().GetObjectList();
  // The list is turned into references before the first run, and each one is resolved only at its
  // turn; one that yields no component by then is skipped.
  const std::vector<CObjectRef> racks(objects.begin(), objects.end());
  for (const CObjectRef& ref : racks) {
    IComponent* rack = ref.GetComponent();
    if (rack == nullptr) continue;
    // Without this, the objects and facts of the previous rack would still be in memory when the
    // next one is checked.
    in.ClearMemory();
    AddObjectWithDescendants(*rack, in);
    in.AddFacts(facts);
    // Asked again for each rack, after the clearing, which would otherwise remove these facts.
    if (configuration_.IsAutoConnecting()) in.AddFacts(CRuleManager::GetAutoConnectFacts(configuration_));
    result = in.Run(*rackValidation_);
    TakeMessages(in, out);
  }
  return result;
}

int CValidator::ShowValidationReport() {
  std::vector<std::unique_ptr<CMessageItem>> items;
  const int result = Validate(items);
  // The validation has already run by now, so callers get its result even without a window.
  if (report_ != nullptr) {
    std::vector<CMessageItem> copies;
    copies.reserve(items.size());
    for (const auto& item : items) copies.push_back(*item);
    report_->ShowMessages(std::move(copies));
  }
  return result;
}
