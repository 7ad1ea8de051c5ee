// The rule engines as the model sees them. The model runs rule programs only
// through these interfaces; the rule library implements them, so the model
// never depends on it. Tests pass doubles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/iauto_connector.h"

class IComponent;
class CConfigArea;
class CConfiguration;
class CMessageItem;
class CTBase;
class CVisualObject;

/// The configuration's rule manager: one rule program per event.
class IRuleManager {
 public:
  virtual ~IRuleManager() = default;
  /// Runs "Rules\\Naming.txt" for the component (it names imported
  /// components); the program's result.
  virtual int RunNaming(IComponent& component) = 0;

  /// Build: the Build Preferences dialog, then the build program over the
  /// configuration; 0 when done or cancelled, else the rules' result.
  virtual int RunBuild() = 0;
  /// A suite placement with "AUTOARRANGE" off: the rules place `component` at
  /// `target`; 7 placed.
  virtual int RunAutoOff(IComponent& component, CVisualObject& target) = 0;
  /// A suite placement with "AUTOARRANGE" on; `ask` allows the disconnection
  /// question. 7 placed, 0 refused.
  virtual int MoveComponentAutoArrange(IComponent& component, CVisualObject& target, bool ask) = 0;
  /// The floor program places `component` on `floor`; 7 placed.
  virtual int RunFloorRules(CConfigArea& floor, IComponent& component) = 0;
  /// A drop inside the views with "AUTOARRANGE" on, and off (at the point).
  virtual int DropComponentAutoArrange(IComponent& dropped, CVisualObject& target) = 0;
  virtual int DropComponent(IComponent& dropped, CVisualObject& target, int x, int y) = 0;
  /// Drag-over tests: true when the drop is allowed; nothing is placed.
  virtual bool CanDropAutoArrange(IComponent& dragged, CVisualObject& target) = 0;
  virtual bool CanDrop(IComponent& dragged, CVisualObject& target, int x, int y) = 0;
  virtual bool CheckDrag(IComponent& dragged, CVisualObject& target) = 0;
  /// Removal through the rules, with "AUTOARRANGE" on and off: 0 or 7 when the
  /// component may be deleted (it is then detached), anything else keeps it.
  virtual int RemoveComponentAutoArrange(IComponent& component) = 0;
  virtual int RemoveComponent(IComponent& component) = 0;
  /// The card program for a container: on 7 the catalog rows of the cards it
  /// takes are appended to `cards`.
  virtual int RunCardRules(IComponent& container, std::vector<const CTBase*>& cards) = 0;
  virtual int RunRackAutoConnect() = 0;
  virtual int RunAutoConnectPlacement(const std::vector<IComponent*>& components) = 0;
  virtual int RunAutoOnPlacement(const std::vector<IComponent*>& components) = 0;
  /// Import of option items: place `component` into `container`, and delete it.
  virtual int RunImport(IComponent& component, IComponent& container) = 0;
  virtual int RunImportDeletion(IComponent& component) = 0;

  /// What the rules note for one another: the component the last "AUTO_ADDED"
  /// search found (which "DeleteAutoAdded" deletes) and its parent (the
  /// container "AddBy" upgrades). Each answers null for none and once it has
  /// been destroyed.
  virtual void SetNotedAutoAdded(IComponent* component) = 0;
  virtual IComponent* GetNotedAutoAdded() const = 0;
  virtual void SetNotedAutoAddedParent(CVisualObject* parent) = 0;
  virtual CVisualObject* GetNotedAutoAddedParent() const = 0;
  /// The target of the drag or drop entry running now; null for none.
  virtual CVisualObject* GetDragTarget() const = 0;

  /// Paste and copy. A new component of the catalog identifier (the
  /// paste program's shell when it makes one) once the paste program accepts
  /// it; null for an unknown identifier or a refusal. The caller owns it.
  virtual std::unique_ptr<IComponent> CreateValidatedComponent(const std::string& gid) = 0;
  /// The paste program for a pasted component; its answer is not used.
  virtual void ValidatePastedComponent(IComponent& component) = 0;
  /// True when the paste program lets the component's connections be pasted.
  virtual bool ValidatePastedConnections(IComponent& component) = 0;
  /// The copy program's answer: 7 allows the copy.
  virtual int ValidateCopy(IComponent& component) = 0;
  /// Auto-arrange switched on: every rack arranged again by the rules (first
  /// on copies); what a rack cannot take back goes to the floor. 7 done (also
  /// without racks), anything else changed nothing.
  virtual int OnAutoArrangeOn() = 0;
};

/// The configuration's validation.
class IValidator {
 public:
  virtual ~IValidator() = default;
  /// Validates the configuration and shows the Validation Report.
  virtual int ShowValidationReport() = 0;
  /// Runs the rack validation program once per object of the suite with the
  /// facts; the messages it produced are appended. The last run's result, 0
  /// for an empty suite.
  virtual int ValidateRacks(const std::vector<std::string>& facts,
                            std::vector<std::unique_ptr<CMessageItem>>& messages) = 0;
};

/// Makes the rule engines of a configuration; each reads and compiles its rule
/// programs when made. The factory outlives every configuration it serves.
class IRuleEngineFactory {
 public:
  virtual ~IRuleEngineFactory() = default;
  virtual std::unique_ptr<IRuleManager> CreateRuleManager(CConfiguration& configuration) = 0;
  virtual std::unique_ptr<IAutoConnector> CreateAutoConnector(CConfiguration& configuration) = 0;
  virtual std::unique_ptr<IValidator> CreateValidator(CConfiguration& configuration) = 0;
};
