// Fixtures of the configuration tests: a document with the shipped message
// texts, a rack preferences store and the "AUTOARRANGE" switch; rule engines
// that stand in for the rule programs (they place with AddChild and answer 7,
// recording every entry); and a configuration on the shipped sample catalog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/database.h"
#include "message_doc_services.h"
#include "catalog/tcomponent.h"
#include "model/component.h"
#include "model/configuration.h"
#include "model/connection_info.h"
#include "model/object_ref.h"
#include "model/rack_preferences.h"
#include "model/rule_engines.h"
#include "model_fixture.h"

namespace modeltest {

/// Places `child` in the first compartment below `holder` that takes it; the
/// placed component, or null (and `child` deleted) when none does.
inline IComponent* MountInCompartment(IComponent& holder, std::unique_ptr<IComponent> child,
                                      const CNameList& names = {}) {
  if (child == nullptr) return nullptr;
  std::vector<IComponent*> inside;
  holder.CollectDescendants(inside, -1, -1);
  for (IComponent* candidate : inside) {
    if (!candidate->IsA("COMPARTMENT", false)) continue;
    const int result = candidate->AddChild(child.get(), names);
    if (result == 0 || result == 7) return child.release();
  }
  return nullptr;
}

/// The document of a configuration under test.
class CModelDocument : public testsupport::CMessageDocServices {
 public:
  CConfiguration* GetConfiguration() override { return configuration; }
  CDatabase* GetDatabase() override { return database; }
  const CTBase* GetTBase(const std::string& gid) override {
    return database != nullptr ? database->GetTBase(gid) : nullptr;
  }
  bool IsAutoArrange() override { return autoArrange; }
  CRackPreferences* GetRackPreferences() override { return &rackPreferences; }

  CConfiguration* configuration = nullptr;
  CDatabase* database = nullptr;
  bool autoArrange = false;
  CRackPreferences rackPreferences;
};

/// What the stand-in engines were asked, in order, by all of them.
using CCallLog = std::vector<std::string>;

/// The rule manager's stand-in: placements go to the target's AddChild (7 when
/// it takes the object), removals detach and select near the parent, the rest
/// answers 7. With `answer` set every entry answers that and does nothing. With
/// `placeImports` an import goes into the container, or into the first
/// compartment below it that takes it.
class CStubRuleManager : public IRuleManager {
 public:
  CStubRuleManager(CConfiguration& configuration, CCallLog& log) : configuration_(configuration), log_(log) {
    log_.push_back("make rule manager");
  }
  ~CStubRuleManager() override { log_.push_back("delete rule manager"); }

  int RunNaming(IComponent&) override { return Answer("RunNaming"); }
  int RunBuild() override { return Answer("RunBuild"); }
  int RunAutoOff(IComponent& c, CVisualObject& target) override { return Place("RunAutoOff", c, target); }
  int MoveComponentAutoArrange(IComponent& c, CVisualObject& target, bool) override {
    return Place("MoveComponentAutoArrange", c, target);
  }
  int RunFloorRules(CConfigArea& floor, IComponent& c) override { return Place("RunFloorRules", c, floor); }
  int DropComponentAutoArrange(IComponent& c, CVisualObject& target) override {
    return Move("DropComponentAutoArrange", c, target);
  }
  int DropComponent(IComponent& c, CVisualObject& target, int, int) override {
    return Move("DropComponent", c, target);
  }
  bool CanDropAutoArrange(IComponent&, CVisualObject&) override { return Allow("CanDropAutoArrange"); }
  bool CanDrop(IComponent&, CVisualObject&, int, int) override { return Allow("CanDrop"); }
  bool CheckDrag(IComponent&, CVisualObject&) override { return Allow("CheckDrag"); }
  int RemoveComponentAutoArrange(IComponent& c) override { return Remove("RemoveComponentAutoArrange", c); }
  int RemoveComponent(IComponent& c) override { return Remove("RemoveComponent", c); }
  int RunCardRules(IComponent&, std::vector<const CTBase*>&) override { return Answer("RunCardRules"); }
  int RunRackAutoConnect() override { return Answer("RunRackAutoConnect"); }
  int RunAutoConnectPlacement(const std::vector<IComponent*>& list) override {
    lastList = list;
    return Answer("RunAutoConnectPlacement");
  }
  int RunAutoOnPlacement(const std::vector<IComponent*>& list) override {
    lastList = list;
    return Answer("RunAutoOnPlacement");
  }
  int RunImport(IComponent& c, IComponent& container) override {
    if (!placeImports || answer) return Answer("RunImport");
    log_.push_back("RunImport");
    std::vector<IComponent*> holders{&container};
    container.CollectDescendants(holders, -1, -1);
    for (IComponent* holder : holders) {
      const int result = holder->AddChild(&c);
      if (result == 0 || result == 7) return 7;
    }
    return 0x10000001;
  }
  int RunImportDeletion(IComponent&) override { return Answer("RunImportDeletion"); }
  void SetNotedAutoAdded(IComponent* component) override { noted_ = CObjectRef(component); }
  IComponent* GetNotedAutoAdded() const override { return noted_.GetComponent(); }
  void SetNotedAutoAddedParent(CVisualObject* parent) override { notedParent_ = CObjectRef(parent); }
  CVisualObject* GetNotedAutoAddedParent() const override { return notedParent_.Get(); }
  CVisualObject* GetDragTarget() const override { return dragTarget.Get(); }
  std::unique_ptr<IComponent> CreateValidatedComponent(const std::string&) override {
    Answer("CreateValidatedComponent");
    return nullptr;
  }
  void ValidatePastedComponent(IComponent&) override { Answer("ValidatePastedComponent"); }
  bool ValidatePastedConnections(IComponent&) override { return Allow("ValidatePastedConnections"); }
  int ValidateCopy(IComponent&) override { return Answer("ValidateCopy"); }
  int OnAutoArrangeOn() override { return Answer("OnAutoArrangeOn"); }

  std::optional<int> answer;
  bool allow = true;
  bool placeImports = false;
  /// The target of the last placement.
  CVisualObject* lastTarget = nullptr;
  /// The components of the last placement run over a list.
  std::vector<IComponent*> lastList;
  /// The drag target the rules see.
  CObjectRef dragTarget;
  /// What the programs do besides the stand-in's own work once a placement,
  /// a move or a removal has run (a "Delete" of the component itself, say).
  std::function<void(IComponent&)> alsoDo;

 private:
  int Answer(const char* entry) {
    log_.push_back(entry);
    return answer.value_or(7);
  }
  bool Allow(const char* entry) {
    log_.push_back(entry);
    return allow;
  }
  int Place(const char* entry, IComponent& c, CVisualObject& target) {
    log_.push_back(entry);
    lastTarget = &target;
    if (answer) return *answer;
    const int result = target.AddChild(&c);
    if (alsoDo) alsoDo(c);
    return result == 0 || result == 7 ? 7 : result;
  }
  int Move(const char* entry, IComponent& c, CVisualObject& target) {
    if (!answer) c.Detach();
    return Place(entry, c, target);
  }
  int Remove(const char* entry, IComponent& c) {
    log_.push_back(entry);
    if (answer) return *answer;
    CVisualObject* parent = c.GetParent();
    c.Detach();
    configuration_.SelectNear(parent);
    if (alsoDo) alsoDo(c);
    return 7;
  }

  CConfiguration& configuration_;
  CCallLog& log_;
  CObjectRef noted_;
  CObjectRef notedParent_;
};

class CStubAutoConnector : public IAutoConnector {
 public:
  explicit CStubAutoConnector(CCallLog& log) : log_(log) { log_.push_back("make auto-connector"); }
  ~CStubAutoConnector() override { log_.push_back("delete auto-connector"); }
  int ConnectComponents(const std::vector<std::string>&, IComponent*, const std::string&, IComponent*,
                        const std::string&, std::vector<std::unique_ptr<CConnectionInfo>>& out, bool) override {
    HandOver(out);
    return Answer("ConnectComponents");
  }
  void ConnectByViewKind(int, IComponent*, std::vector<std::unique_ptr<CConnectionInfo>>& out) override {
    HandOver(out);
    Answer("ConnectByViewKind");
  }
  int RunAutoConnect(bool, bool) override { return Answer("RunAutoConnect"); }
  int RackConnect(const std::vector<std::string>&, bool) override { return Answer("RackConnect"); }

  /// The candidate records the next pair test or proposal hands over.
  std::vector<std::unique_ptr<CConnectionInfo>> prepared;

 private:
  int Answer(const char* entry) {
    log_.push_back(entry);
    return 7;
  }
  void HandOver(std::vector<std::unique_ptr<CConnectionInfo>>& out) {
    for (auto& record : prepared) out.push_back(std::move(record));
    prepared.clear();
  }
  CCallLog& log_;
};

class CStubValidator : public IValidator {
 public:
  explicit CStubValidator(CCallLog& log) : log_(log) { log_.push_back("make validator"); }
  ~CStubValidator() override { log_.push_back("delete validator"); }
  int ShowValidationReport() override { return Answer("ShowValidationReport"); }
  int ValidateRacks(const std::vector<std::string>&, std::vector<std::unique_ptr<CMessageItem>>&) override {
    return Answer("ValidateRacks");
  }

 private:
  int Answer(const char* entry) {
    log_.push_back(entry);
    return 7;
  }
  CCallLog& log_;
};

/// A plain component whose connectors report connections (until devices have
/// connections of their own).
class CConnectedComponent : public CComponent {
 public:
  using CComponent::CComponent;
  bool HasConnections() const override { return true; }
};

/// Makes the stand-ins and keeps an eye on the last rule manager it made.
class CStubEngines : public IRuleEngineFactory {
 public:
  std::unique_ptr<IRuleManager> CreateRuleManager(CConfiguration& configuration) override {
    auto made = std::make_unique<CStubRuleManager>(configuration, log);
    ruleManager = made.get();
    return made;
  }
  std::unique_ptr<IAutoConnector> CreateAutoConnector(CConfiguration&) override {
    return std::make_unique<CStubAutoConnector>(log);
  }
  std::unique_ptr<IValidator> CreateValidator(CConfiguration&) override {
    return std::make_unique<CStubValidator>(log);
  }

  CCallLog log;
  CStubRuleManager* ruleManager = nullptr;
};

/// A configuration of the model document on the shipped sample catalog, with
/// the stand-in engines.
class CConfigurationFixture : public CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    ASSERT_TRUE(doc_.IsLoaded());
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, nullptr, &engines_);
    doc_.configuration = configuration_.get();
    engines_.log.clear();
  }
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
  }

  CStubRuleManager& Rules() { return *engines_.ruleManager; }
  CSuiteArea& Suite() { return configuration_->GetSuiteArea(); }
  CFloorArea& Floor() { return configuration_->GetFloorArea(); }
  /// A new component of the sample row, handed over as the configuration's
  /// operations take it.
  IComponent* New(std::string_view gid) { return Make(gid).release(); }
  /// A sample rack appended to the suite.
  IComponent* AppendRack(std::string_view gid) {
    IComponent* rack = New(gid);
    EXPECT_EQ(Suite().AppendRack(rack), 0);
    return rack;
  }

  /// A new component of the sample row whose device reports connections.
  IComponent* NewConnected(std::string_view gid) {
    const auto* row = dynamic_cast<const CTComponent*>(db_->GetTBase(gid));
    EXPECT_NE(row, nullptr) << gid;
    return row != nullptr ? new CConnectedComponent(*row) : nullptr;
  }
  /// A new component of the sample row placed in the first compartment below
  /// `holder` that takes it; null (and nothing left behind) when none does.
  IComponent* Mount(IComponent& holder, std::string_view gid) { return MountInCompartment(holder, Make(gid)); }

  CModelDocument doc_;
  CStubEngines engines_;
  std::unique_ptr<CConfiguration> configuration_;
};

}  // namespace modeltest
