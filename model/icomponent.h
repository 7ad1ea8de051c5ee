// One placed component of a configuration: a rack, a chassis, a server, a
// board, a card, a power unit, anything the catalog describes as a component
// row. It keeps a pointer to its row for everything it does not copy, and adds
// what the configuration needs: the drawable rectangle, sizes in millimetres
// and drawing units, offsets and positions inside its parent, the mounting base
// code that turns it by a quarter, its type names, its children, associated
// components and option children, its device, and a run-time identifier that
// is unique in the process. Made by the catalog row's factory operations;
// every caller outside the model works with IComponent pointers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/component_type_names.h"
#include "model/visual_object.h"

class CBasicDevice;
class CConnectionChain;
class CConnectorPair;
class CDeviceConnector;
class CTPlugElement;
class CTComponent;

class IComponent : public CVisualObject {
 public:
  /// Builds the component from its row (which must outlive it) and registers
  /// it under the lowest free run-time identifier. A catalog value of the
  /// wrong type throws CTXmlException; nothing stays registered then.
  explicit IComponent(const CTComponent& row);
  /// Deletes the associated components and the children, leaves the parent,
  /// deletes the device and gives the run-time identifier back.
  ~IComponent() override;

  // --- CVisualObject -------------------------------------------------------

  /// Nothing: a plain component holds no children.
  void RemoveChild(IComponent* child) override;
  void GetOccupiedSpaces(std::vector<CSpaceNode*>& out) const override;
  void Select() override;
  void AddPathStep(std::vector<SCablePoint>& path, const IComponent* origin,
                   SCableRoute& route) const override;
  /// Out of the parent: connections deleted, base code reset, offsets and
  /// positions set to 0; nothing without a parent.
  void Detach() override;
  void MoveTo(int x, int y) override;
  /// Also gives the parent to every associated component.
  void SetParent(CVisualObject* parent) override;
  void SelectObject(CVisualObject* object) override;
  /// Without `searchChildren` the answer for a name never changes over the
  /// component's life (the type names are set while it is made), and a kind
  /// that overrides IsA must keep it so: the connection walks ask each
  /// component once per kind and keep the answer in its port-graph node.
  bool IsA(std::string_view typeName, bool searchChildren) const override;
  IComponent* AsComponent() override { return this; }
  const IComponent* AsComponent() const override { return this; }
  int GetHideGuiLocation() const override { return guiLocation_; }
  /// "[" part number "] " description (only the description for internal
  /// status 2), with the label of the space under the point.
  std::string GetTooltipText(const model::CPoint* point) const override;
  std::string GetDescription() const override { return description_; }
  /// Null: components reach their configuration through FindConfiguration.
  CConfiguration* GetConfiguration() const override { return nullptr; }
  CVisualObject* FindDataItemHolder(const CSimpleData* item) override;
  CVisualObject* FindHolder(const CVisualObject* object) override;
  std::vector<IComponent*> GetObjectList() const override;
  /// A new component of the same row without compartment contents.
  std::unique_ptr<CVisualObject> CreateSame() const override;

  // --- Operations the kinds refine -----------------------------------------

  /// Deletes the connections of every connector of the device.
  virtual void DeleteConnections();
  /// Draws the component's picture into its zoomed rectangle (a frame when
  /// the picture is missing); nothing for internal status 2 or a row whose
  /// "isdrwbl" is not exactly "true".
  virtual void Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const;
  virtual void SetPositionW(float mm) { positionW_ = mm; }
  virtual void SetPositionH(float mm) { positionH_ = mm; }
  virtual void SetPositionD(float mm) { positionD_ = mm; }
  virtual void SetOffsetW(float mm) { offsetW_ = mm; }
  virtual void SetOffsetH(float mm) { offsetH_ = mm; }
  /// True when a connector of the device of the kinds "POWER", "CONSOLE",
  /// "NETWORK", "STORAGE", "FC" or "RIO" has a connection.
  virtual bool HasConnections() const;
  /// Kilograms per rack unit of height.
  virtual float GetWeightPerUnit() const = 0;
  /// Sizes in millimetres; a container's height follows from its contents.
  virtual float GetDepth() const { return depth_; }
  virtual float GetHeight() const = 0;
  virtual float GetWidth() const { return width_; }
  /// Kilograms, with everything held.
  virtual float GetWeight() const = 0;
  /// The EIA positions ("eiadpos", "eiahpos", "eialpos") in millimetres.
  virtual float GetEiaDPos() const;
  virtual float GetEiaHPos() const;
  virtual float GetEiaLPos() const;
  /// A new component of the same row, containers with their compartments.
  virtual std::unique_ptr<IComponent> CreateFromRow() const;
  /// The components attached to an option name of a container (not owned).
  virtual const std::vector<IComponent*>& GetOptionChildren() const { return optionChildren_; }

  // --- Identity ------------------------------------------------------------

  const CTComponent* GetCatalogComponent() const { return row_; }
  /// The row's "gid".
  std::string GetCatalogGid() const;
  const std::string& GetPartNumber() const { return partNumber_; }
  void SetPartNumber(const std::string& text) { partNumber_ = text; }
  /// Initially the row's "nm".
  const std::string& GetCatalogName() const { return catalogName_; }
  void SetCatalogName(const std::string& text) { catalogName_ = text; }
  void SetDescription(const std::string& text) { description_ = text; }
  /// The row's "auxcmp".
  std::string GetAuxComponent() const;
  /// "iconidx", or "iconidxw" for a withdrawn row.
  int GetIconIndex() const;
  /// The kind texts IsA tests, in order.
  const std::vector<std::string>& GetTypeNames() const { return typeNames_->names; }
  /// TypeNameBit of every type name ORed: IsA is false for a name whose bit
  /// is not set.
  std::uint64_t GetTypeNameBits() const { return typeNames_->bits; }
  /// The electrical model; never null.
  CBasicDevice* GetDevice() const { return device_.get(); }

  /// -1 while not registered.
  int GetRuntimeId() const { return runtimeId_; }
  /// Takes `id` (a file restoring its identifiers): the old id is given back,
  /// and a different component that held `id` gets the lowest free id.
  void SetRuntimeId(int id);
  /// The option part that stands for the component; -1 for none.
  int GetDataId() const { return dataId_; }
  void SetDataId(int id) { dataId_ = id; }
  /// The option parts imported with the component (not owned; a part that
  /// is deleted leaves the list).
  const std::vector<CSimpleData*>& GetImportedComponents() const { return imported_; }
  /// Appends the part, taking it from another component's list; nothing for
  /// null or a part already listed.
  void AddImportedComponent(CSimpleData* part);
  /// Takes the part out of the list; nothing when it is not there.
  void RemoveImportedComponent(const CSimpleData* part);
  /// The list becomes `parts`, in order.
  void SetImportedComponents(const std::vector<CSimpleData*>& parts);

  /// Made as an associated component of another one.
  bool IsAssociated() const { return associated_; }
  void SetAssociated(bool associated) { associated_ = associated; }
  /// "asloc": the parent name an associated component is meant for.
  const std::string& GetAssociatedLocation() const { return associatedLocation_; }
  /// The associated components to walk: all of them, or, when one carries an
  /// associated location, those whose location equals the parent's name.
  std::vector<IComponent*> GetChildList() const;

  // --- Geometry --------------------------------------------------------------

  float GetOffsetW() const { return offsetW_; }
  float GetOffsetH() const { return offsetH_; }
  float GetOffsetD() const { return offsetD_; }
  void SetOffsetD(float mm) { offsetD_ = mm; }
  /// The position set by placement, or the offset while it is -1 (unset).
  float GetPositionW() const { return positionW_ != -1.0f ? positionW_ : offsetW_; }
  float GetPositionH() const { return positionH_ != -1.0f ? positionH_ : offsetH_; }
  float GetPositionD() const { return positionD_ != -1.0f ? positionD_ : offsetD_; }
  /// The drawn size in drawing units set by a placement; 0 uses the rectangle.
  int GetDrawWidth() const { return drawWidth_; }
  int GetDrawHeight() const { return drawHeight_; }
  void SetDrawWidth(int units) { drawWidth_ = units; }
  void SetDrawHeight(int units) { drawHeight_ = units; }
  int GetPixelWidth() const { return pixelWidth_; }
  int GetPixelHeight() const { return pixelHeight_; }
  /// The pixel height at construction.
  int GetInitialPixelHeight() const { return initialPixelHeight_; }
  /// 0 upright; any other code turns the component by a quarter.
  int GetBase() const { return base_; }
  /// Turns the component, its spaces and its children to `code`; nothing
  /// when the code is the current one or both codes are non-zero.
  void SetBase(int code);
  /// Back to upright (connectors to their catalog places); returns this.
  IComponent* ResetBase();
  /// "armtyp", "rckrtyp", "plcmtadj".
  int GetArmType() const;
  int GetRackType() const;
  float GetPlacementAdjustment() const;

  /// "wghtcap" and "wght" as the row gave them when the component was made
  /// (rows do not change once loaded): the container weight check, which
  /// runs for every container a placement tries.
  float ReadWeightCapacity() const { return weightCapacity_; }
  float GetCatalogWeight() const { return weight_; }
  /// The row's height units, read from it at the first call: a build sums
  /// them over every free component on each of its passes.
  int GetHeightUnits() const;
  // Catalog values read through the row on every call.
  float GetForwardExtension() const;
  float GetWeightCapacity() const;
  float GetDynamicWeightCapacity() const;
  float GetPivotFront() const;
  float GetPivotBack() const;
  float GetPivotRight() const;
  float GetPivotLeft() const;
  float GetPivotVertical() const;
  float GetPivotStability() const;
  float GetCenterOfGravityW() const;
  float GetCenterOfGravityH() const;
  float GetCenterOfGravityD() const;
  float GetLeftClearance() const;
  float GetRightClearance() const;
  float GetRearClearance() const;
  float GetFrontClearance() const;

  // --- Container-style settings (containers set them from their row) -------

  /// 0 own explorer item, 1 none, 2 compartment-name item, 3 icon on the parent's.
  int GetExplorerMode() const { return explorerMode_; }
  void SetExplorerMode(int mode) { explorerMode_ = mode; }
  int GetHideView() const { return hideView_; }
  void SetHideView(int value) { hideView_ = value; }
  void SetHideGuiLocation(int code) { guiLocation_ = code; }
  /// "hdprnloc": 1 leaves the name out of children's paths, 2 shows the own name.
  int GetHidePrintLocation() const { return printLocation_; }
  void SetHidePrintLocation(int code) { printLocation_ = code; }
  /// "ptyp": 1 position range, 2 table labels and bays, other a single label.
  int GetPlacementType() const { return placementType_; }
  void SetPlacementType(int type) { placementType_ = type; }
  const std::string& GetCompartmentName() const { return compartmentName_; }
  void SetCompartmentName(const std::string& name) { compartmentName_ = name; }
  const std::string& GetLocationPrefix() const { return locationPrefix_; }
  void SetLocationPrefix(const std::string& prefix) { locationPrefix_ = prefix; }
  const std::string& GetTooltipLabel() const { return tooltipLabel_; }
  void SetTooltipLabel(const std::string& label) { tooltipLabel_ = label; }

  // --- Connectors and power (the device's) ----------------------------------

  /// Appends the device's connectors of the type (exact type names): all,
  /// those without a connection, those with one. With `includeBoards` a
  /// "MOTHER_BOARD" adds those of its board components.
  void GetConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type, bool includeBoards) const;
  void GetFreeConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type,
                               bool includeBoards) const;
  void GetConnectedConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type,
                                    bool includeBoards) const;
  /// Appends the device, and with `includeBoards` for a "MOTHER_BOARD" the
  /// devices of its board components, in the order the connector queries
  /// read them.
  void GetDevices(std::vector<const CBasicDevice*>& out, bool includeBoards) const;
  /// The counts of the same connectors; 0 for an unknown type.
  int CountConnectors(std::string_view type, bool includeBoards) const;
  int CountFreeConnectors(std::string_view type, bool includeBoards) const;
  int CountUsedConnectors(std::string_view type, bool includeBoards) const;
  /// The device's connector of that catalog "gid"; null when none.
  CDeviceConnector* FindConnector(std::string_view gid) const;
  /// The associated cable or adapter row of that "gid"; null when none.
  const CTPlugElement* FindCable(std::string_view gid) const;
  /// Appends a copy of every route the device's remaining associated cables
  /// offer for the key on the side (0 or 1), lent by this component (its
  /// run-time id as their cable source id).
  void GetPartialMatches(int side, std::string_view key,
                         std::vector<std::unique_ptr<CConnectionChain>>& out) const;
  /// The device's points where a connection of the type can start, for a
  /// connection that has this component at `end` (CBasicDevice::GetConnectorPairs).
  void GetConnectorPairs(int end, std::vector<std::unique_ptr<CConnectorPair>>& out,
                         const std::vector<std::unique_ptr<CConnectorPair>>* chosen, std::string_view type) const;
  /// CBasicDevice::kTakeOne or kReturnOne for an associated row; other ops
  /// and rows change nothing.
  void AdjustAssociatedQuantity(int op, const CTPlugElement* row);
  float GetPower() const;
  float GetPowerCapacity() const;
  float GetCurrent(int voltageType) const;
  float GetCurrentCapacity() const;
  /// 200 for "hv", 100 for "lv", 0 otherwise.
  int GetVoltageType() const;
  int GetPowerRedundancyType() const;
  int GetPrimaryInputCount() const;
  int GetRedundantInputCount() const;
  /// The power, or the current at the voltage type, drawn through the own
  /// connected "POWER_IN" connectors (the load rule of CBasicDevice::GetLoad).
  float GetPowerLoad() const;
  float GetCurrentLoad(int voltageType) const;
  /// The same through the given connectors.
  float GetPowerLoadOn(const std::vector<CDeviceConnector*>& connectors) const;
  float GetCurrentLoadOn(const std::vector<CDeviceConnector*>& connectors, int voltageType) const;

  // --- Boards and bays -------------------------------------------------------

  /// For a "BOARD_CONTAINER", appends every descendant that is a
  /// "BOARD_COMPONENT"; nothing otherwise.
  void GetBoardComponents(std::vector<IComponent*>& out) const;
  /// The "BOARD_COMPONENT" components among the held ones at any depth
  /// (whatever their status), kept as children come and go; 0 for none.
  int GetBoardComponentCount() const { return boardComponents_; }
  /// For a "MOTHER_BOARD", appends every descendant that is a "BOARD_CONTAINER".
  void GetBoardContainers(std::vector<IComponent*>& out) const;
  /// The bay ("1" to "4") of a space by the number its label starts with and
  /// the bay count (the rack preferences' while the component holds nothing).
  std::string GetBayLabel(const CSpaceNode& node) const;

 protected:
  /// The held components in order; owned.
  const std::vector<std::unique_ptr<IComponent>>& Children() const { return children_; }
  /// Takes ownership of `child` at `index` (the end when past it).
  void InsertChildAt(std::size_t index, IComponent* child);
  /// Hands the child back to the caller; false when it is not held.
  bool ReleaseChild(const IComponent* child);
  /// True when `child` is one of the held components (not an option child).
  bool HoldsChild(const IComponent* child) const { return child != nullptr && child->holder_ == this; }
  std::vector<IComponent*>& OptionChildren() { return optionChildren_; }
  /// The weight a kind that adds up its children last worked out, kept by
  /// KeepWeight; empty once a child has come or gone anywhere below.
  std::optional<float> KnownWeight() const { return knownWeight_; }
  void KeepWeight(float kg) const { knownWeight_ = kg; }
  /// False only when no component held below, at any depth, has a device
  /// that took a node in the port graph (none of them has a connection).
  bool MayHoldConnections() const { return portNodesBelow_; }
  /// Puts the kind's own names, in this order, at the head of the list.
  void SetTypeNameHeads(std::initializer_list<std::string_view> heads);
  /// The stored sizes, for the kinds' own rules.
  float OwnHeight() const { return height_; }
  float OwnWeight() const { return weight_; }
  /// The row's height units as a float.
  float HeightUnits() const;

 private:
  friend class ComponentRegistry;
  friend class CBasicDevice;
  friend bool RegisterComponentRuntimeId(IComponent* component);
  // Stores an identifier the registry handed out and tells the device.
  void StoreRuntimeId(int id);
  void DrawPicture(foundation::IDrawContext& dc, const model::CRect& r) const;
  // Forgets the known weight here and in every holder above.
  void ForgetWeight();
  // Adds `delta` to the board count here and in every holder above.
  void CountBoardComponents(int delta);
  // The device took a node: marks this component and every holder above.
  void NotePortNode();
  // Marks every holder above that this component, or one it holds, has a
  // device with a node.
  void NotePortNodesInHolders();
  // What the child adds to its holders' board counts: itself and what it holds.
  static int BoardComponentsOf(const IComponent& child);

  // The catalog row's list for this kind (not owned): shared by every
  // component of the row, as the names never change after construction.
  const SComponentTypeNames* typeNames_ = &kNoTypeNames;
  static const SComponentTypeNames kNoTypeNames;
  // Beside the type names, as the connector queries with boards read all
  // three of every component they ask, and listing a configuration and
  // deleting its connections read two of them of every component.
  std::unique_ptr<CBasicDevice> device_;
  std::vector<std::unique_ptr<IComponent>> children_;
  // The board components held below: a server whose slots are empty
  // answers its board queries without visiting its slots.
  int boardComponents_ = 0;
  // The device has taken a node in the port graph (its ports live there), and
  // some component held below has: a device without one has no connection,
  // and deleting the connections of a part and all it holds need not read it
  // nor, where none below has one, walk what the part holds. Never cleared:
  // a node stays until its device goes, and a mark left behind costs a walk.
  bool devicePortNode_ = false;
  bool portNodesBelow_ = false;
  // What a part's move into or out of a holder reads: its associated
  // components (which follow its parent), its holder and the kept weights.
  std::vector<std::unique_ptr<IComponent>> associatedComponents_;
  // The component whose children own this one: the weight of each holder up
  // the chain includes this one's, whatever the parent pointers say.
  IComponent* holder_ = nullptr;
  mutable std::optional<float> knownWeight_;
  // Next what moving a component with what it holds reads and writes of
  // each, and what the placement checks of a part read.
  int drawHeight_ = 0;
  int drawWidth_ = 0;
  float positionW_ = -1.0f;
  float positionH_ = -1.0f;
  float positionD_ = -1.0f;
  float offsetW_ = 0.0f;
  float offsetH_ = 0.0f;
  float offsetD_ = 0.0f;
  float height_ = 0.0f;
  mutable std::optional<int> heightUnits_;  // the row's, read at the first call
  bool associated_ = false;
  bool hasAssociatedLocations_ = false;
  int hideView_ = 0;
  int guiLocation_ = 0;
  int printLocation_ = 0;
  int explorerMode_ = 0;
  int placementType_ = 0;
  int initialPixelHeight_ = 0;
  int pixelHeight_ = 0;
  int pixelWidth_ = 0;
  int eiaDPos_ = 0;
  int eiaHPos_ = 0;
  int eiaLPos_ = 0;
  float weightCapacity_ = 0.0f;
  float depth_ = 0.0f;
  float weight_ = 0.0f;
  float width_ = 0.0f;
  int dataId_ = -1;
  std::string associatedLocation_;
  std::string identifierTypeName_;
  std::string compartmentName_;
  std::string locationPrefix_;
  std::string catalogName_;
  std::string partNumber_;
  std::string description_;
  std::string tooltipLabel_;
  std::vector<IComponent*> optionChildren_;
  const CTComponent* row_;
  std::vector<CSimpleData*> imported_;
};
