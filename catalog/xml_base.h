// The base of every catalog row: simple values as texts in the value slots of
// the table's definition, structured values (CDField) by name, a parent row
// whose values it inherits, the rows other tables relate to it, and its type
// names. Rows are built by the loader, completed by the database, then read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/data_field.h"
#include "catalog/field_ref.h"
#include "catalog/items.h"
#include "catalog/key.h"
#include "catalog/slot_store.h"

class CDatabase;
class CTDdl;
class CTXmlDb;

class CTXmlBase {
 public:
  /// Simple values live in blocks of this many slots; slot n is in block n / 20.
  static constexpr int kSlotsPerBlock = catalog::CSlotStore::kSlotsPerBlock;
  /// A structured value under its name as written in the file (owned).
  struct CNamedValue {
    std::string_view Name() const { return std::string_view(name, size); }
    CDField* value;
    const char* name;
    uint32_t size;
    uint32_t hash;  // of the name: found without reading the name
  };
  using CDataFieldMap = catalog::CItems<CNamedValue>;
  /// Rows another table relates to this one, in the order they were added.
  using CRelatedRows = catalog::CItems<CTXmlBase*>;

  CTXmlBase();
  CTXmlBase(const CTXmlBase&) = delete;
  CTXmlBase& operator=(const CTXmlBase&) = delete;
  virtual ~CTXmlBase();

  // Hooks and queries the row classes refine.
  /// The row's class name ("CTXmlBase", "CTComponent", "CTGroup", ...).
  virtual std::string_view GetClassName() const { return "CTXmlBase"; }
  /// Adds a type name at the head (atHead) or the tail of the list.
  virtual void AddTypeName(const std::string& name, bool atHead);
  /// Keeps the database; called once after the foreign keys of the table are
  /// resolved. `table` is the row's own table.
  virtual void SetDatabase(CDatabase* database, CTXmlDb* table);
  /// Called once on every row after the partial matches are built; nothing here.
  virtual void ResolveLinks(CDatabase* database, CTXmlDb* table);
  /// The rows related under `relation` (ignoring case), or null.
  virtual const CRelatedRows* GetChildList(std::string_view relation) const;
  /// Called by the loader right after the row entered its keys; nothing here.
  /// May throw CTXmlException, which fails the table.
  virtual void OnLoaded();
  virtual const std::vector<std::string>& GetTypeNames() const;
  /// True when a type name equals `name` exactly (case-sensitive).
  virtual bool IsOfType(std::string_view name) const;

  /// Also marks the names of the row's structured values in the definition.
  void SetDdl(CTDdl* definition);
  CTDdl* GetDdl() const { return definition_; }
  /// The number of fields rows of the table carry; storage is reserved for
  /// it, from the buffers `spare` holds when the row has none yet.
  void SetCapacityHint(int hint, catalog::CSlotStore::CSpare* spare = nullptr);
  int GetCapacityHint() const { return capacityHint_; }
  /// A row created with the type text "parent" (ignoring case) is a parent row.
  void SetParentFlag(std::string_view rowType);
  bool IsParentRow() const { return isParentRow_; }
  void SetParent(CTXmlBase* parent) { parent_ = parent; }
  CTXmlBase* GetParent() const { return parent_; }
  CDatabase* GetDatabase() const { return database_; }

  /// Stores an own simple value under the exact name, in the slot the
  /// definition gives it (a new name gets the table's next slot); false without
  /// a definition.
  bool SetValue(std::string_view name, std::string_view text);
  /// Stores a structured value under the exact name, replacing one stored
  /// before; takes ownership. True (false for a null value, or a row without
  /// a definition, which gives the room).
  bool SetDataField(std::string_view name, CDField::CPtr value);
  /// Takes over a partner row's values: for each of the partner definition's
  /// fields, a simple value this row already has is replaced by the partner's;
  /// a structured value of the partner is deep-copied. True.
  bool MergeFrom(const CTXmlBase* partner);

  /// The value of a field: a structured value's own text, else the slot text,
  /// else the parent row's; "field.attribute" reads an attribute of a
  /// structured value. Missing: empty text, or with `required` a CTXmlException
  /// "Field [%s] not found in row".
  std::string GetValue(std::string_view name, bool required = false) const;
  /// The same value (not required) without a copy; the view lives until the
  /// next store into the row that holds it.
  std::string_view GetValueView(std::string_view name) const;
  /// True when the row (or its parent chain) holds a structured value or a
  /// slot text of that exact name; dotted paths are never found.
  bool HasField(std::string_view name) const;
  /// True when the row (or its parent chain) holds a slot text of that name.
  bool HasSimpleValue(std::string_view name) const;
  /// The structured value of that exact name here or in the parent chain, or
  /// null.
  const CDField* GetDataField(std::string_view name) const;
  /// The row's own structured values, or null when it has none.
  const CDataFieldMap* GetDataFieldMap() const;
  /// Empties `out` and lists the values along a path (one for a simple or
  /// structured value, every subfield value for "list.sub..."); the count.
  int GetValues(std::string_view path, std::vector<std::string>& out) const;
  /// The same without copies; the views live until the rows' next stores.
  int GetValueViews(std::string_view path, std::vector<std::string_view>& out) const;

  /// The type code (catalog::FieldType) of the field's, or of its attribute's
  /// or subfield's, declared type; 0 when unknown.
  int GetFieldTypeCode(std::string_view name) const;
  /// Typed values: 0 for a field the row does not have; a field declared
  /// another type logs at level 4 and throws CTXmlException. The text is
  /// trimmed and read with atoi/atol/atof prefix semantics ("4x" gives 4).
  int GetIntValue(std::string_view name) const;
  long GetLongValue(std::string_view name) const;
  double GetDoubleValue(std::string_view name) const;
  float GetFloatValue(std::string_view name) const;
  /// The same reads through a field resolved for the row's table (by name
  /// for a row of another table); results, messages and exceptions alike.
  int GetIntValue(const CFieldRef& field) const;
  double GetDoubleValue(const CFieldRef& field) const;
  float GetFloatValue(const CFieldRef& field) const { return static_cast<float>(GetDoubleValue(field)); }
  /// GetValueView through a resolved field.
  std::string_view GetValueView(const CFieldRef& field) const;
  /// True for a field the row lacks; for a number field, when its trimmed text
  /// holds only digits, ".", "-" and "+"; false for text and list fields.
  bool IsNumeric(std::string_view name) const;

  /// Appends rows under a relation name (lower-cased here); true (false for a
  /// row without a definition, which gives the room).
  bool AddRelatedRows(std::string_view relation, const CRowList& rows);
  /// Appends each row's "famk" value to the type names; true.
  bool AddFamilyTypeNames(const CRowList& rows);
  /// Makes room for `count` type names in all; the names are unchanged.
  void ReserveTypeNames(size_t count) { typeNames_.reserve(count); }

  /// Stores an own simple value in a slot the definition handed out for its
  /// name (the loader's shortcut past the name lookup); false without a
  /// definition or for a negative slot.
  bool SetSlotText(int slot, std::string_view text) {
    if (definition_ == nullptr || slot < 0) return false;
    values_.Set(slot, text);
    return true;
  }
  /// The own text of a slot; nothing when the slot is empty or beyond the row.
  /// The view lives until the row's next store.
  std::optional<std::string_view> GetSlotText(int slot) const;
  /// The number of slot blocks the row has made (a block per 20 slots, up to
  /// the highest slot written).
  int GetValueBlockCount() const { return values_.GetBlockCount(); }
  /// Moves the simple values into `arena` (the table's), exactly sized, once
  /// the row is complete; later stores still work. The row must go first.
  /// The heap buffers given up go to `spare` when it holds none.
  void MoveValuesTo(catalog::CArena& arena, catalog::CSlotStore::CSpare* spare = nullptr) {
    values_.MoveTo(arena, spare);
  }

 protected:
  /// The type-name list, for row classes that add their own names.
  std::vector<std::string>& TypeNames() { return typeNames_; }

 private:
  std::optional<std::string_view> FindOwnText(std::string_view name) const;
  std::optional<std::string_view> FindText(std::string_view name) const;
  // The text a typed getter reads: the value of `name` when HasField finds it,
  // else nothing. The view lives until the row's next store.
  std::optional<std::string_view> FindTypedText(std::string_view name) const;
  std::optional<std::string_view> FindTypedText(const CFieldRef& field) const;
  // A row's own slot text of a resolved field.
  std::optional<std::string_view> FindOwnText(const CFieldRef& field) const;
  int TypeCodeOf(const CFieldRef& field) const;
  CDField* FindOwnDataField(std::string_view name) const {
    return FindOwnDataField(name, catalog::FieldNameHash(name));
  }
  // The same with the name's FieldNameHash worked out by the caller.
  CDField* FindOwnDataField(std::string_view name, uint32_t hash) const;
  // The name's hash as a read of a resolved field takes it.
  static uint32_t HashOf(const CFieldRef& field) {
    return field.definition != nullptr ? field.nameHash : catalog::FieldNameHash(field.name);
  }
  void ThrowWrongType(std::string_view name, std::string_view logFormat,
                      std::string_view exceptionFormat) const;

  CTDdl* definition_ = nullptr;
  bool isParentRow_ = false;
  catalog::CSlotStore values_;
  CTXmlBase* parent_ = nullptr;
  int capacityHint_ = 20;
  // Held in the table's arena, as the simple values are.
  CDataFieldMap dataFields_;
  std::vector<std::string> typeNames_;
  struct CRelation {
    std::string_view name;  // lower-cased
    CRelatedRows rows;
  };
  catalog::CItems<CRelation> relations_;
  CDatabase* database_ = nullptr;
};
