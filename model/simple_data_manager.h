// The option parts of a configuration: the items an Extended Topology file
// lists beside the placed components. Each placed component and cable gets a
// part of its own at every export (CConfiguration::CollectOptionParts), which
// keeps the DATA_ID and the texts of the part it replaces; parts read from a
// file become components after the import (PlaceRacks, PlaceUnmountedItems)
// through the import rules. The manager owns the root parts; parts that are
// not placed and match no catalog row are also listed as loose parts for the
// validation.
#pragma once

#include <list>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/simple_data.h"

class CConfiguration;
class CConnection;
class CLogFile;
class IComponent;
struct CSimpleComponentRecord;

class CSimpleDataManager {
 public:
  /// The explorer image of a category that the image table does not name.
  static constexpr int kDefaultIcon = 30;
  /// How deep the parts of one exchange-file record may nest; deeper ones are
  /// left out with a log entry.
  static constexpr int kMaxItemDepth = 128;

  CSimpleDataManager() = default;
  /// Deletes every part; nothing escapes.
  virtual ~CSimpleDataManager();
  CSimpleDataManager(const CSimpleDataManager&) = delete;
  CSimpleDataManager& operator=(const CSimpleDataManager&) = delete;

  void SetConfiguration(CConfiguration* configuration) { configuration_ = configuration; }
  CConfiguration* GetConfiguration() const { return configuration_; }
  /// The configuration's log; null without one.
  CLogFile* GetLog() const;

  /// The root parts in order of registration.
  const std::list<std::unique_ptr<CSimpleData>>& GetItems() const { return items_; }
  /// The parts that are not placed and have no catalog GID, in the order they
  /// were found (each once).
  const std::vector<CSimpleData*>& GetLooseItems() const { return loose_; }
  /// True when the configuration has no option parts.
  bool IsEmpty() const { return items_.empty(); }
  /// The id the next registered part gets (files store it).
  int GetNextItemId() const { return nextItemId_; }
  void SetNextItemId(int id) { nextItemId_ = id; }
  void IncrementNextItemId() { ++nextItemId_; }
  /// The explorer image of a category, ignoring case; 30 for one the table
  /// does not name.
  static int GetIconIndex(std::string_view category);

  /// The part of this configuration registered under `id`; null when there is
  /// none or it belongs to another configuration.
  CSimpleData* FindItem(int id) const;

  // --- Export ----------------------------------------------------------------

  /// Gives the component a new part that replaces its current one (its data,
  /// texts and attributes carry over), with child parts for its children
  /// (`withChildren`) and its imported parts; then the replaced roots go.
  void RegisterComponent(IComponent& component, bool withChildren = true);
  /// A rack of the suite: a part of its own for each component below it that
  /// gets one (see CollectItemComponents), registered first so that none of
  /// their parts is lost with the rack's, then the rack's own part without
  /// children, put before theirs. The rack's lists stay as they are.
  void RegisterRack(IComponent& rack);
  /// A new part for each cable of the connection.
  void RegisterConnection(const CConnection& connection);
  /// Starts an export: from here on the registrations note which of the
  /// parts they made earlier are still wanted.
  void BeginExport();
  /// Ends an export: removes the root parts that registrations made at an
  /// earlier export for components and cables that none of this export's
  /// registrations met (deleted or discarded since, or taken apart with
  /// their connection). Parts read from a file are left alone.
  void RemoveGoneParts();
  /// Appends the components of `holders` that get parts of their own, those
  /// whose internal status has bit 1, 4 or 16; any other (a part of its
  /// holder, status 2 or 8) is looked through, its components searched in
  /// turn. What lies below an appended component is its own part's business.
  static void CollectItemComponents(const std::vector<IComponent*>& holders, std::vector<IComponent*>& out);

  // --- Deletion ----------------------------------------------------------------

  /// Removes the parts of a component that is deleted: its own part with its
  /// tree, and the parts of every component below it.
  void RemoveOptionParts(const IComponent& component);
  /// Takes the part with its tree out of the lists and deletes it; nothing
  /// for null or a part of another manager.
  void RemoveItem(CSimpleData* item);
  /// Removes every root part flagged replaced.
  void RemoveReplacedItems();

  // --- Import -------------------------------------------------------------------

  /// Makes a root part of an exchange-file record (see CSimpleData::OfRecord)
  /// and appends it; the new part.
  CSimpleData* AddItem(const CSimpleComponentRecord& record, bool newIds);
  /// Appends the part's tree's mountable parts of the components below
  /// `component` (at any depth).
  void GetMountedItemsOf(const IComponent& component, std::vector<CSimpleData*>& out) const;
  /// Makes the racks of the root parts of category "rack" that are not
  /// "unmounted" and appends them to the suite.
  void PlaceRacks();
  /// Hands the components of the mountable "unmounted" root parts that are not
  /// racks to the floor rules; then checks every part of every tree for being
  /// loose.
  void PlaceUnmountedItems();
  /// Lists the part as loose when it is not placed and has no catalog GID.
  void CheckLooseItem(CSimpleData* item);
  /// The part's component (CSimpleData::CreateComponent) with its children
  /// imported: a child part numbered "NOORDER" (ignoring case) is deleted, the
  /// others go through ImportChild, and those not imported join the
  /// component's imported parts. The component, or null.
  IComponent* CreateComponentTree(CSimpleData& item);
  /// The child part's component tree, handed to the import rules with the
  /// parent: 7 when they placed it; 0x1000000d when it has no component; any
  /// other result deletes the child's component again.
  int ImportChild(CSimpleData& child, IComponent& parent);

 private:
  friend class CSimpleData;

  // The steps of a registration: the component's new part replaces its
  // current one and is put before `before` (the end when null); then the
  // replaced roots go.
  void Renew(IComponent& component, bool withChildren, const CSimpleData* before);
  // Appends the root (before `before` when given), maps every id of the tree
  // to its part and checks each part for being loose.
  void AddItemTree(std::unique_ptr<CSimpleData> root, const CSimpleData* before = nullptr);
  // Marks the id of a root part that a registration made: wanted now, and
  // watched at the next exports.
  void NoteRegistered(int id);
  // A part was flagged replaced; roots among them are removed afterwards.
  void NoteReplaced(const CSimpleData& item);
  // Deletes a component made for the part's tree that nothing took; the
  // parts of the tree are no longer placed.
  void DropComponent(IComponent* component, CSimpleData& item);
  // The root parts now, for walks during which rules may remove parts.
  std::vector<CSimpleData*> RootSnapshot() const;
  bool IsRoot(const CSimpleData* item) const;
  // True when the part is in one of the trees (a walk of them all: asked
  // only after rules removed parts).
  bool Holds(const CSimpleData* item) const;
  // True when the rules queued the component for deletion.
  bool IsTaken(IComponent* component) const;

  int nextItemId_ = 0;
  CConfiguration* configuration_ = nullptr;
  std::list<std::unique_ptr<CSimpleData>> items_;
  std::vector<CSimpleData*> loose_;
  int replacedRoots_ = 0;
  // The ids of the root parts that registrations made, and those the current
  // export registered again.
  std::unordered_set<int> registeredIds_;
  std::unordered_set<int> renewedIds_;
  // Counts removals, so that a walk knows whether the rules it ran removed
  // parts.
  int removals_ = 0;
};
