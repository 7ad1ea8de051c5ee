// The model of one configuration and the single entry through which the
// document, the views, the file readers and writers, the reports and the rule
// engine change it. It owns the suite and the floor with everything on them,
// the components waiting for deletion, and the engines that decide: most
// editing operations hand the decision to a rule program and then only record
// the outcome (document modified, selection).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/cable_length_calc.h"
#include "model/object_ref.h"
#include "model/configuration_helper.h"
#include "model/connection_list.h"
#include "model/floor_area.h"
#include "model/mark_brushes.h"
#include "model/model_services.h"
#include "model/simple_data_manager.h"
#include "model/suite_area.h"

class CConnectionChain;
class CConnection;
class CConnectionInfo;
class CMessageItem;
class CTBase;
class IAppServices;
class IAutoConnector;
class IDocServices;
class IRuleEngineFactory;
class IRuleManager;
class IValidator;
struct SCablePoint;
struct SCableRoute;

class CConfiguration {
 public:
  /// The embedded members only: no document, no application, no engines (every
  /// rule entry answers 0).
  CConfiguration();
  /// A new, empty configuration of the document. `engines` (may be null: no
  /// rules) makes the rule manager, the auto-connector and the validator, in
  /// that order, and must outlive the configuration. The suite is current and
  /// lays racks out in (0, 0, 1400, 400).
  CConfiguration(IDocServices* document, IAppServices* application, IRuleEngineFactory* engines);
  /// Deletes the queued components, every connection, the engines, then the
  /// areas with all their components; nothing it meets on the way escapes.
  virtual ~CConfiguration();
  CConfiguration(const CConfiguration&) = delete;
  CConfiguration& operator=(const CConfiguration&) = delete;

  /// Configurations made with `new` count themselves (one on the stack is not
  /// counted): the live ones share one generation, which ends with the last
  /// one; the next configuration starts a new one.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  /// The number of configurations allocated and not yet freed.
  static int GetLiveCount();
  /// The generation of the live configurations: 1 for the first that ever
  /// lived, one more each time one is made while none lives.
  static int GetGeneration();

  // --- Accessors (no side effects) -------------------------------------------

  /// The owning document; null for a configuration without one.
  IDocServices* GetDocument() const { return document_; }
  /// The services object the areas and components reach the document through.
  CModelServices& GetServices() { return services_; }
  CSuiteArea& GetSuiteArea() { return suite_; }
  const CSuiteArea& GetSuiteArea() const { return suite_; }
  CFloorArea& GetFloorArea() { return floor_; }
  const CFloorArea& GetFloorArea() const { return floor_; }
  /// The area the user works in: the suite at construction.
  CConfigArea* GetCurrentArea() const { return currentArea_; }
  /// Makes the suite or the floor current; anything else is ignored.
  void SetCurrentArea(CConfigArea* area);
  /// The current area's current object; null for none.
  IComponent* GetCurrentObject() const;
  /// The engines; each null in a configuration without them.
  IRuleManager* GetRuleManager() const { return ruleManager_.get(); }
  IAutoConnector* GetAutoConnector() const { return autoConnector_.get(); }
  IValidator* GetValidator() const { return validator_.get(); }
  CConfigurationHelper* GetHelper() const { return helper_.get(); }
  CCableLengthCalc* GetCableLengthCalc() const { return cableLengthCalc_.get(); }
  CSimpleDataManager& GetSimpleDataManager() { return optionParts_; }
  const CMarkBrushes& GetMarkBrushes() const { return markBrushes_; }
  /// The connections, owned in order of creation, with their operations.
  CConnectionList& GetConnectionList() { return connections_; }
  const CConnectionList& GetConnectionList() const { return connections_; }
  /// Every connection, in order of creation.
  const std::list<std::unique_ptr<CConnection>>& GetConnections() const { return connections_.GetConnections(); }
  /// The rack in which placement, connection and validation rules work; null
  /// for none or once it is destroyed.
  void SetCurrentRack(IComponent* rack) { currentRack_ = CObjectRef(rack); }
  IComponent* GetCurrentRack() const { return currentRack_.GetComponent(); }
  /// The component a view is dragging; null for none or once it is destroyed.
  void SetDragComponent(IComponent* component) { dragComponent_ = CObjectRef(component); }
  void ClearDragComponent() { dragComponent_ = CObjectRef(); }
  IComponent* GetDragComponent() const { return dragComponent_.GetComponent(); }
  /// 1 while a view drags a component that stands in the configuration.
  void SetMoveDrag(int moveDrag) { moveDrag_ = moveDrag; }
  int IsMoveDrag() const { return moveDrag_; }
  /// Set while an Auto Connect run is in progress.
  void SetAutoConnecting(bool running) { autoConnecting_ = running; }
  bool IsAutoConnecting() const { return autoConnecting_; }
  /// The customer's name of the suite (Customer Information sets it).
  const std::string& GetSuiteName() const { return suiteName_; }
  void SetSuiteName(const std::string& name) { suiteName_ = name; }

  /// The document's catalog row with that global identifier; null when there is
  /// none or no document.
  const CTBase* GetCatalogItem(const std::string& gid) const;
  /// The catalog's cable routes for a connector kind on one side; null when
  /// there are none.
  const std::vector<std::unique_ptr<CConnectionChain>>* GetPartialMatch(int side, const std::string& key) const;

  // --- Queries ---------------------------------------------------------------

  /// True when both areas are empty.
  bool IsEmpty() const { return suite_.IsEmpty() && floor_.IsEmpty(); }
  /// The deepest object under the point in the suite (`inSuite`) or the floor;
  /// the area itself on an empty spot.
  CVisualObject* ObjectFromPoint(int x, int y, bool inSuite);
  /// Appends the suite's objects, then the floor's.
  void GetTopLevelObjects(std::vector<IComponent*>& out) const;
  /// Appends every component of the suite, then of the floor, at any depth,
  /// that meets both masks (-1 and -1: every one).
  void CollectComponents(std::vector<IComponent*>& out, int extMask, int intMask) const;
  /// Starts the upward walk of a cable route at the component.
  void AddPathSteps(const IComponent& component, std::vector<SCablePoint>& path, SCableRoute& route) const;

  // --- Editing ---------------------------------------------------------------

  /// Adds a catalog row (null: the catalog entry selected in the catalog tree;
  /// none gives 0): a rack to the suite, anything else to the current area (the
  /// floor while the suite is empty), through the rules. On 7 the document is
  /// modified and the new component selected; otherwise it is deleted again.
  /// The placement's result.
  virtual int AddComponent(const CTBase* row);
  /// The Delete command: the selected component (past board items and
  /// internal status 2, 4 and 8), after the questions. 7 deleted, 0 nothing
  /// deleted, else the rules' result.
  int DeleteSelection();
  /// Deletes a component through the rules: 7 when it was deleted; any other
  /// result means it still exists.
  int DeleteComponent(IComponent* component, bool removeOptionParts);
  /// Deletes a component at once, without rules; unless `keepSelection` a
  /// component near its parent is selected. Its option parts go too unless
  /// `removeOptionParts` is clear (a component made for an imported part that
  /// nothing took: the part stays). 7.
  int DestroyComponent(IComponent* component, bool keepSelection, bool removeOptionParts = true);
  /// Detaches the component and queues it, once, for deletion at idle time;
  /// the queue owns it from then on.
  void DiscardComponent(IComponent* component);
  /// Deletes every queued component (the shell calls it when idle).
  void DeleteDiscardedComponents();
  /// The number of components waiting for deletion.
  std::size_t GetDiscardedCount() const { return discarded_.size(); }
  /// True when the component waits for deletion (the queue owns it).
  bool IsDiscarded(const IComponent* component) const;
  /// A drop inside the views, at `target` and the point: the rules' result (7
  /// placed: the document is modified and the component selected), or
  /// 0x10000008 when the user kept the connections of a connected component
  /// being moved (nothing changed). The caller keeps a component that was not
  /// placed.
  int MoveComponent(IComponent* dropped, CVisualObject* target, int x, int y);
  /// Drag-over tests on a target that is not the floor, and on the floor: true
  /// when the drop is allowed. Nothing is placed.
  bool DropComponent(IComponent* component, CVisualObject* target, int x, int y);
  bool DropComponentOnFloor(IComponent* component, CVisualObject* target, int x, int y);
  /// Selects an object near one that goes away; nothing for null.
  void SelectNear(CVisualObject* object);
  /// Appends a rack to the suite (imported racks); 0.
  int AppendRack(IComponent* rack);
  /// Before an export: gives every component of the suite, then of the
  /// floor, and every cable of the connections its option part anew.
  void CollectOptionParts();

  // --- Connections -----------------------------------------------------------

  /// Makes a connection from the record (which loses its segments); with
  /// `merge` also the joins on its chaining cable. 0; 0x10000005 (logged,
  /// nothing made) for a record that cannot be made.
  int AddConnection(CConnectionInfo& record, bool merge);
  /// Connects the two components' connectors of the two types with the best
  /// of the auto-connector's candidates (typed cables first, then the
  /// shortest). 0 connected; 0x10000005 without a candidate that can be made
  /// or without an auto-connector.
  int ConnectComponents(const std::vector<std::string>& facts, IComponent* first, const std::string& firstType,
                        IComponent* second, const std::string& secondType, bool force);
  /// Appends the auto-connector's candidate records of one kind (150 power,
  /// 151 console, 152 FC, 153 RIO, 154 storage, 155 network) for the
  /// component; the caller owns them. Nothing without an auto-connector.
  void FindPossibleConnections(IComponent* component, int kind,
                               std::vector<std::unique_ptr<CConnectionInfo>>& out);
  /// Disconnects the connection (and those chained with it on its cable) and
  /// frees it; nothing for one that is not in the list.
  void DeleteConnection(CConnection* connection);
  /// Deletes every connection at the component's connected connectors of the
  /// type (its own, not its cards').
  void DisconnectConnectors(IComponent* component, const std::string& connectorType);
  /// After the rack preferences changed: deletes every connection whose
  /// cables no longer fit. 0x10000007 when one was deleted, else 0.
  int RemoveUnfitConnections();
  /// The connections whose end `end` (1 or 2) is the component or one of its
  /// descendants, each once.
  void GetConnectionsOfComponent(const IComponent* component, int end, std::vector<CConnection*>& out) const;
  /// The connections of that type text.
  void GetConnectionsOfType(const std::string& type, std::vector<CConnection*>& out) const;
  /// The connections whose two ends lie in {a, b} (with `byHost`, the ends'
  /// host components).
  void GetConnectionsBetween(const IComponent* a, const IComponent* b, std::vector<CConnection*>& out,
                             bool byHost) const;
  /// The "SMP_CONNECTION" connections with an end at the component.
  void GetSmpConnections(const IComponent* component, std::vector<CConnection*>& out) const;
  /// True when the component or a descendant has an "SMP_CONNECTION".
  bool HasSmpConnections(const IComponent* component) const;

  // --- Power budget (watts and amperes; 0 for null) -----------------------------
  // A power device feeds through its "POWER_OUT" connectors; the components
  // it feeds are those reached over them through "COMPONENT"s.

  /// The component's own values: its power, its voltage type (100 low, 200
  /// high, 0 none), and the power or current it draws through its connected
  /// "POWER_IN" connectors.
  float GetComponentPower(IComponent* component) const;
  int GetComponentVoltageType(IComponent* component) const;
  float GetComponentPowerLoad(IComponent* component) const;
  float GetComponentCurrent(IComponent* component, int voltageType) const;
  float GetComponentCurrentLoad(IComponent* component, int voltageType) const;
  /// What the components the device feeds draw from it and the power
  /// devices it feeds, each component counted once; 0 when it feeds none.
  float GetPowerLoad(IComponent* device) const;
  float GetCurrentLoad(IComponent* device, int voltageType) const;
  /// The device's capacity, less what any power device upstream of it has no
  /// longer left (counting the device's own load as its own).
  float GetAvailablePower(IComponent* device) const;
  float GetAvailableCurrent(IComponent* device, int voltageType) const;
  /// True when the device can still carry the current the consumer would
  /// draw from its chain once connected to it; false for null.
  bool CanSupplyCurrent(int voltageType, IComponent* device, IComponent* consumer) const;
  /// Connects a supplier (the side whose connector type is "POWER_OUT") to a
  /// consumer through ConnectComponents when the pair passes the power
  /// pairing test (with `checkHosts` also for their host components): 0
  /// connected; 0x10000005 without a "POWER_OUT" side, when the test fails
  /// (nothing asked of the auto-connector) or without a candidate.
  int ConnectPower(const std::vector<std::string>& facts, IComponent* first, const std::string& firstConnectorType,
                   IComponent* second, const std::string& secondConnectorType, bool checkHosts);

  // --- Rule runs -------------------------------------------------------------

  /// The Build command: the floor becomes current, then the build rules run.
  int Build();
  int AutoConnect(bool interactive, bool adding);
  int RunRackConnect(const std::vector<std::string>& facts, bool currentRackOnly);
  int Validate();
  int ValidateRack(const std::vector<std::string>& facts, std::vector<std::unique_ptr<CMessageItem>>& messages);
  int RunCardRules(IComponent& container, std::vector<const CTBase*>& cards);
  int RunRackAutoConnect();
  int RunComponentAutoConnect(const std::vector<IComponent*>& components);
  int RunAutoOnPlacement(const std::vector<IComponent*>& components);
  int RunFloorRules(IComponent& component);
  int RunNaming(IComponent& component);
  int RunImport(IComponent& component, IComponent& container);
  int RunImportDeletion(IComponent& component);
  /// Makes the rule manager, the auto-connector and the validator anew (after a
  /// file's settings changed the solution): their programs are read again and
  /// their preferences start from their defaults.
  void ResetRuleEngines();

 private:
  void CreateRuleEngines();
  void DeleteRuleEngines();
  bool IsAutoArrange() const { return services_.IsAutoArrange(); }
  // Asks a question of a message key whose "%s" all take the description.
  bool Ask(const std::string& key, const std::string& description, int times);
  void MarkModified();
  // Takes a component that is deleted now out of the idle-time queue.
  void ForgetDiscarded(const IComponent* component);

  IDocServices* document_ = nullptr;
  IRuleEngineFactory* engineFactory_ = nullptr;
  // Constructed first and destroyed last: everything below reaches the
  // document through it.
  CModelServices services_;
  bool autoConnecting_ = false;
  std::unique_ptr<IAutoConnector> autoConnector_;
  std::unique_ptr<CConfigurationHelper> helper_;
  std::unique_ptr<IRuleManager> ruleManager_;
  std::unique_ptr<CCableLengthCalc> cableLengthCalc_;
  std::unique_ptr<IValidator> validator_;
  int moveDrag_ = 0;
  CMarkBrushes markBrushes_;
  CSimpleDataManager optionParts_;
  CFloorArea floor_;
  CConfigArea* currentArea_ = nullptr;
  CConnectionList connections_;
  CSuiteArea suite_;
  std::vector<std::unique_ptr<IComponent>> discarded_;
  CObjectRef currentRack_;
  CObjectRef dragComponent_;
  std::string suiteName_;
};
