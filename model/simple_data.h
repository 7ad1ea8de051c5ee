// One option part of a configuration: what a parts list or another planning
// tool needs of a placed component or cable, or of a part read from an
// Extended Topology file that has no component yet. It carries the DATA_ID
// that its component or cable keeps too, the texts of the "SIMPLE_COMPONENT"
// elements, its extended attributes and its child parts, which it owns. The
// configuration's CSimpleDataManager owns the root parts and makes, replaces
// and removes them.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ext_info_record.h"

class CConnectionList;
class CSimpleDataManager;
class CTXmlBase;
class IComponent;
class IPlugElement;
struct CSimpleComponentRecord;

class CSimpleData {
 public:
  /// Who included the parts the program makes itself ("INCLUDED_BY").
  static constexpr std::string_view kIncludedBySystem = "VJ";
  /// The two "STATUS" texts.
  static constexpr std::string_view kMounted = "mounted_configured";
  static constexpr std::string_view kUnmounted = "unmounted";
  /// The GID of a part that matched no catalog row.
  static constexpr std::string_view kNoGid = "-1";
  /// The part number of parts sold only inside another one.
  static constexpr std::string_view kNoOrder = "NOORDER";

  /// An empty part of the manager: no id, GID "-1", the default image.
  explicit CSimpleData(CSimpleDataManager& manager);
  /// Deletes the children, gives the id back when it is this part's and
  /// leaves the imported list of its component.
  ~CSimpleData();
  CSimpleData(const CSimpleData&) = delete;
  CSimpleData& operator=(const CSimpleData&) = delete;

  // --- Making parts (the manager's registrations and the file import) ------

  /// The part of a component (see the manager's RegisterComponent): from
  /// `previous`, the component's part of an earlier export (may be null; it
  /// is flagged replaced), else from the catalog row; a new id goes to the
  /// component too. Without `withChildren` only the imported parts become
  /// children (a rack of the suite, whose contents get parts of their own).
  /// The new part's ids are not mapped yet.
  static std::unique_ptr<CSimpleData> OfComponent(CSimpleDataManager& manager, IComponent& component,
                                                  CSimpleData* previous, bool withChildren);
  /// The part of a placed cable, located by the connections that use it.
  static std::unique_ptr<CSimpleData> OfCable(CSimpleDataManager& manager, IPlugElement& cable,
                                              CSimpleData* previous, const CConnectionList& connections);
  /// The part of an exchange-file record with its nested parts: a new id for
  /// each with `newIds`, else the record's ids (mapped now), except an id a
  /// part of the manager holds already, which is logged and replaced by a new
  /// one. Records nested deeper than the manager's limit are left out, logged.
  static std::unique_ptr<CSimpleData> OfRecord(CSimpleDataManager& manager, const CSimpleComponentRecord& record,
                                               bool newIds);

  // --- Identifier --------------------------------------------------------------

  /// "DATA_ID"; -1 for none.
  int GetDataId() const { return id_; }
  /// Takes the manager's next id: true, and the manager's counter advances
  /// (first past the ids the manager's own parts hold). When a part of
  /// another configuration holds that id the part keeps -1, the counter stays
  /// and the collision is logged; false.
  bool Register();
  /// Takes `id` (read from a file): the old id is given back when it was
  /// this part's, then `id` maps to this part, taken over (and logged) from a
  /// live part that held it. -1 only gives the old id back.
  void SetDataId(int id);

  // --- Texts and flags -----------------------------------------------------------

  const std::string& GetPartNumber() const { return partNumber_; }
  const std::string& GetPartDescription() const { return description_; }
  const std::string& GetSerialNumber() const { return serialNumber_; }
  const std::string& GetPartSelfId() const { return selfId_; }
  const std::string& GetPartSelfIdType() const { return selfIdType_; }
  const std::string& GetIncludedBy() const { return includedBy_; }
  /// The category ("COMPONENT_TYPE", catalog "cmptyp").
  const std::string& GetComponentType() const { return componentType_; }
  /// "mounted_configured" or "unmounted".
  const std::string& GetStatus() const { return status_; }
  /// The catalog GID of the part's row; "-1" when it has none.
  const std::string& GetParentRef() const { return gid_; }
  bool IsMountableInRack() const { return mountable_; }
  /// The explorer image of the category.
  int GetIconIndex() const { return iconIndex_; }
  /// True once a component stands for the part.
  bool IsPlaced() const { return placed_; }
  void SetPlaced(bool placed) { placed_ = placed; }
  /// True when a newer part of the same component or cable took its data.
  bool IsReplaced() const { return replaced_; }
  /// The sequence number the next extended attribute would get.
  int GetAttributeCounter() const { return attributeCounter_; }
  /// The location: first refreshed from the component of the configuration
  /// whose imported parts hold this one, when there is one.
  std::string GetLocation();
  /// The location as last stored.
  const std::string& GetStoredLocation() const { return location_; }

  const std::vector<std::unique_ptr<CSimpleData>>& GetChildren() const { return children_; }
  const std::vector<CExtInfoRecord>& GetExtInfoRecords() const { return extInfo_; }
  /// The part whose children hold this one; null for a root part.
  CSimpleData* GetParent() const { return parent_; }
  CSimpleDataManager& GetManager() const { return manager_; }
  /// The component whose imported list holds the part; null for none.
  IComponent* GetImporter() const { return importer_; }

  // --- Tree --------------------------------------------------------------------

  /// The part of this subtree whose children hold `item`; null when none.
  CSimpleData* FindHolderOf(const CSimpleData* item);
  /// True when `item` is this part or lies below it.
  bool Contains(const CSimpleData* item) const;
  /// Calls `visit` for this part, then for every part below it, depth first.
  template <class Visit>
  void ForEachInTree(Visit visit) {
    visit(*this);
    for (const auto& child : children_) child->ForEachInTree(visit);
  }

  /// For a part that is not placed: a new component of the catalog row of its
  /// GID, which takes the part's id (registered first when the part has
  /// none); the part is then placed and the import deletion rules run on the
  /// component. Null when the part is placed, when the catalog has no such row
  /// (logged unless the GID is "-1") or when the rules took the component
  /// away; the caller owns what it gets.
  IComponent* CreateComponent();

 private:
  friend class CSimpleDataManager;
  friend class IComponent;

  // A deep copy of `other` for the manager, with the same id (not mapped).
  static std::unique_ptr<CSimpleData> Copy(CSimpleDataManager& manager, const CSimpleData& other);
  static std::unique_ptr<CSimpleData> OfRecordAt(CSimpleDataManager& manager, const CSimpleComponentRecord& record,
                                                 bool newIds, int depth);
  // The extended attributes of a catalog row, numbered from the counter.
  void ReadExtInfo(const CTXmlBase& row);
  // The id, the texts, the category and the attributes of `other`.
  void CopyDataFrom(const CSimpleData& other);
  // The data of an earlier part of the same component or cable, which is
  // flagged replaced.
  void InheritFrom(CSimpleData& previous);
  void SetCategory(const std::string& componentType);
  void AdoptChild(std::unique_ptr<CSimpleData> child);
  // Maps the id to this part (the manager's registration, after the old part
  // went); logs a part it takes the id from.
  void MapId();

  bool mountable_ = false;
  bool replaced_ = false;
  bool placed_ = false;
  bool loose_ = false;  // in the manager's loose list
  int iconIndex_;
  int id_ = -1;
  int attributeCounter_ = 0;
  std::string location_;
  std::string partNumber_;
  std::string description_;
  std::string serialNumber_;
  std::string selfId_;
  std::string selfIdType_;
  std::string includedBy_;
  std::string componentType_;
  std::string status_;
  std::string gid_;
  std::vector<std::unique_ptr<CSimpleData>> children_;
  std::vector<CExtInfoRecord> extInfo_;
  CSimpleDataManager& manager_;
  CSimpleData* parent_ = nullptr;
  IComponent* importer_ = nullptr;
  // Where a root part stands in the manager's list.
  bool isRoot_ = false;
  std::list<std::unique_ptr<CSimpleData>>::iterator rootPosition_;
};
