// The rule manager: the sixteen rule programs that decide how a configuration
// reacts to each event (a drop, a move, a deletion, Build, paste and copy,
// import, cards for a slot, naming, auto-arrange switched on, placements for
// the cabling), and the entry that runs the right one. Each entry makes a
// fresh interpreter and working memory, fills it with the event's objects
// and facts, runs one program (sometimes several, or one several times) and
// acts on the result. Where the user could regret a change, the program first
// runs on deep copies (a trial) and only then on the real objects.
//
// The rule manager belongs to the configuration, which makes it through the
// engine factory. It holds the build choices, and what the rules note for
// one another: the last auto-added component, its parent, and the target of
// the drag or drop entry running now.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/icomponent.h"
#include "model/object_ref.h"
#include "model/rule_engines.h"
#include "rules/build_preferences.h"

class CConfigArea;
class CConfiguration;
class CRuleInterpreter;
class CRuleProgram;
class CSpaceNode;
class IRuleDialogs;

class CRuleManager : public IRuleManager {
 public:
  /// The programs, in load order.
  enum class Program {
    kImport,
    kImportDeletion,
    kAutoOnDelete,
    kAutoOnPlacement,
    kAutoOn,
    kAutoOff,
    kBuild,
    kAutoOffDrag,
    kCard,
    kFloor,
    kRackAutoConnect,
    kAutoConnectPlacement,
    kNaming,
    kDrag,
    kPasteValidation,
    kCopyValidation,
  };
  static constexpr std::size_t kProgramCount = 16;

  /// Reads and compiles the sixteen programs below the application directory
  /// and the current solution's path; a file that cannot be read leaves its
  /// program holding its error text (logged, nothing shown). `dialogs` (may
  /// be null: Build then does nothing) runs the Build Preferences dialog; it
  /// and the configuration must outlive the manager.
  CRuleManager(CConfiguration& configuration, IRuleDialogs* dialogs);
  ~CRuleManager() override;
  CRuleManager(const CRuleManager&) = delete;
  CRuleManager& operator=(const CRuleManager&) = delete;

  CConfiguration& GetConfiguration() const { return configuration_; }
  const CRuleProgram& GetProgram(Program program) const;
  /// The build choices, as the last Build Preferences dialog left them.
  CBuildPreferences& GetBuildPreferences() { return buildPreferences_; }

  // --- What the rules note (IRuleManager) -----------------------------------

  void SetNotedAutoAdded(IComponent* component) override { notedAutoAdded_ = CObjectRef(component); }
  IComponent* GetNotedAutoAdded() const override { return notedAutoAdded_.GetComponent(); }
  void SetNotedAutoAddedParent(CVisualObject* parent) override { notedParent_ = CObjectRef(parent); }
  CVisualObject* GetNotedAutoAddedParent() const override { return notedParent_.Get(); }
  CVisualObject* GetDragTarget() const override { return dragTarget_.Get(); }

  // --- Entries (IRuleManager) -------------------------------------------------

  std::unique_ptr<IComponent> CreateValidatedComponent(const std::string& gid) override;
  void ValidatePastedComponent(IComponent& component) override;
  bool ValidatePastedConnections(IComponent& component) override;
  int ValidateCopy(IComponent& component) override;
  int RunBuild() override;
  bool CheckDrag(IComponent& dragged, CVisualObject& target) override;
  int RemoveComponent(IComponent& component) override;
  int RunAutoOff(IComponent& component, CVisualObject& target) override;
  int RunImport(IComponent& component, IComponent& container) override;
  int RunImportDeletion(IComponent& component) override;
  int RunFloorRules(CConfigArea& floor, IComponent& component) override;
  int RunNaming(IComponent& component) override;
  int RunCardRules(IComponent& card, std::vector<const CTBase*>& cards) override;
  int RunAutoOnPlacement(const std::vector<IComponent*>& components) override;
  int RunRackAutoConnect() override;
  int RunAutoConnectPlacement(const std::vector<IComponent*>& components) override;

  // The drop, removal and re-arrangement entries (rule_manager_arrange.cpp).
  int MoveComponentAutoArrange(IComponent& component, CVisualObject& target, bool ask) override;
  int DropComponentAutoArrange(IComponent& dropped, CVisualObject& target) override;
  int DropComponent(IComponent& dropped, CVisualObject& target, int x, int y) override;
  bool CanDropAutoArrange(IComponent& dragged, CVisualObject& target) override;
  bool CanDrop(IComponent& dragged, CVisualObject& target, int x, int y) override;
  int RemoveComponentAutoArrange(IComponent& component) override;
  int OnAutoArrangeOn() override;

  // --- Shared steps ------------------------------------------------------------

  /// Adds the object's descendants (every status), then the object, to the
  /// object list; nothing for null.
  static void AddWithDescendants(CVisualObject* object, CRuleInterpreter& in);
  /// A deep copy of the object: same kind, row and contents (no connections),
  /// whose parent pointer names the object's parent without the parent
  /// holding it. The caller owns it until it discards it.
  static std::unique_ptr<IComponent> CloneComponent(const IComponent& object);
  /// Discards every component still in the object list (queued for deletion
  /// at idle time; areas stay), then clears the working memory.
  void DiscardMemoryObjects(CRuleInterpreter& in);
  /// The target itself when it is a "SUITE", "RACK" or "FLOOR"; else its
  /// nearest "RACK", else its nearest "FLOOR"; null when none.
  static CVisualObject* GetDropContainer(CVisualObject& target);
  /// Makes the container the current rack (a component; an area makes none),
  /// adds it and the component with their descendants, the component as the
  /// new one, and runs "Floor.txt" for a floor, else "AutoOn.txt".
  int PlaceWithRules(IComponent& component, CVisualObject& container, CRuleInterpreter& in);
  /// Blocks every free depth item of the target's spaces that the drop point
  /// (x, y) excludes and appends it to `blocked`; nothing without spaces.
  static void BlockSpacesOutside(std::vector<CSpaceNode*>& blocked, CVisualObject& target, int x, int y);
  /// "AUTO_CONNECT", then the cabling choices in their order: those of the
  /// configuration's auto-connector, else the document's (none without either).
  static std::vector<std::string> GetAutoConnectFacts(const CConfiguration& configuration);

 private:
  // The copies of one trial. Everything copied, with all it holds, is
  // discarded when the trial ends, wherever the program put it and whatever
  // it took out of it; copies of areas are deleted with the trial.
  class CTrial {
   public:
    explicit CTrial(CConfiguration& configuration) : configuration_(configuration) {}
    ~CTrial();
    CTrial(const CTrial&) = delete;
    CTrial& operator=(const CTrial&) = delete;
    /// A copy of the component (CloneComponent) that the trial owns; null
    /// when none can be made.
    IComponent* Copy(const IComponent& object);
    /// A copy of a component or of an area.
    CVisualObject* CopyObject(const CVisualObject& object);

   private:
    void Track(CVisualObject& copy);
    CConfiguration& configuration_;
    std::vector<CObjectRef> made_;
    std::vector<std::unique_ptr<CVisualObject>> areas_;
  };

  // Runs `body` as a trial on `in`: afterwards the copies and whatever the
  // working memory holds are discarded, and the selection, the current area
  // and the current rack are as before. The body's result.
  int RunTrial(CRuleInterpreter& in, const std::function<int(CTrial&)>& body);

  int Run(Program program, CRuleInterpreter& in);
  // The question before a change that may break SMP connections: true for OK.
  bool AskDisconnection();
  bool HasSmpConnections(const CVisualObject* object) const;
  // GetAutoConnectFacts as facts of the run.
  void AddAutoConnectFacts(CRuleInterpreter& in);
  // True when the component stands in this configuration: each holder up to
  // one of its areas holds it. A trial's copy names a real parent that does
  // not hold it.
  bool IsInConfiguration(const IComponent& component) const;
  // Frees the units the rack holds: the components that move as a whole (a
  // server with its cards, a chassis with its nodes), not the compartments
  // that are part of the rack. The units freed, in order.
  static std::vector<IComponent*> FreeUnits(CVisualObject& rack);
  // Where a freed unit stood: its holder and the spaces it held there.
  struct SPlace {
    CObjectRef unit;
    CObjectRef holder;
    CNameList spaces;
  };
  // FreeUnits, noting in `places` where each unit stood.
  static std::vector<IComponent*> FreeUnits(CVisualObject& rack, std::vector<SPlace>& places);
  // Returns each unit that is still without a place to the spaces it held,
  // when they are free; the rest stays without a place.
  static void PutBackWhereTheyStood(const std::vector<SPlace>& places);
  // Puts the component on the floor, or, when the floor is full, discards it;
  // logged either way, naming `who`.
  void KeepOnFloor(IComponent& component, const std::string& who);
  // After a run that freed `units`: those still without a place go to the
  // floor; components the rules made and left without a place are discarded.
  void KeepLeftovers(const std::vector<CObjectRef>& units, CRuleInterpreter& in, const std::string& who);
  // Returns a component whose removal the rack could not do without to the
  // rack (by the rules, else to the spaces it held) and selects it.
  void PutBack(IComponent& component, IComponent& rack, CVisualObject& parent, const CNameList& places,
               CRuleInterpreter& in);
  // Runs the re-arrangement over the racks (copies in a trial), sending what
  // a rack cannot take back to `floor`.
  int ArrangeRacks(CVisualObject& floor, const std::vector<IComponent*>& racks, bool trial);
  void Log(int level, const std::string& text) const;

  CBuildPreferences buildPreferences_;
  CObjectRef notedAutoAdded_;
  CObjectRef notedParent_;
  CObjectRef dragTarget_;
  std::array<std::unique_ptr<CRuleProgram>, kProgramCount> programs_;
  CConfiguration& configuration_;
  IRuleDialogs* dialogs_;
};
