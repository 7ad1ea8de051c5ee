// The data definition of one catalog table (its "DDL" section): fields with
// their attributes and subfields, keys and foreign keys, the value slots that
// the table's rows share, and the parent rows the data section declared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/arena.h"
#include "catalog/field.h"
#include "catalog/field_ref.h"
#include "catalog/fkey.h"
#include "catalog/key.h"
#include "catalog/named_map.h"

class CLogFile;
class CTXmlBase;
class IXmlAttributes;

class CTDdl {
 public:
  /// Fields nested deeper than this in a definition are refused; real
  /// definitions nest a handful of levels.
  static constexpr int kMaxFieldNesting = 16;

  explicit CTDdl(CLogFile* log);
  CTDdl(const CTDdl&) = delete;
  CTDdl& operator=(const CTDdl&) = delete;
  virtual ~CTDdl();

  void SetTemplate(std::string_view name) { template_ = name; }
  const std::string& GetTemplate() const { return template_; }
  void SetTableName(std::string_view name) { tableName_ = name; }
  const std::string& GetTableName() const { return tableName_; }
  /// The "type" of "DDL" ("base" or "nls"); it has no further effect.
  const std::string& GetType() const { return type_; }

  /// Events of the section: "DDL", "FIELD", "ATTRIBUTE", "KEY", "FOREIGNKEY"
  /// (names ignoring case; other elements are accepted and ignored). False,
  /// with a level 5 entry, when the element is refused; the table then fails.
  bool startElement(std::string_view localName, const IXmlAttributes& attributes);
  bool endElement(std::string_view localName);
  /// True when any element of the section was refused.
  bool HasError() const { return error_; }

  /// The "DDL" type must be "base" or "nls" (ignoring case).
  bool VerifyDdl();
  /// Adds a top-level field; false (level 5) for a null field, an empty or
  /// taken short name. A refused field is destroyed.
  bool AddField(std::unique_ptr<CTField> field);
  /// Adds a key whose key field is a top-level field or "field.attribute";
  /// false (level 5) for a taken name, an unknown key field or a second
  /// primary key. A refused key is destroyed.
  bool AddKey(std::unique_ptr<CTKey> key);
  /// Adds a foreign key whose key field is a top-level field or a dotted path
  /// through its attributes or subfields; false (level 5) otherwise.
  bool AddFKey(std::unique_ptr<CTFKey> foreignKey);

  /// The top-level field of that short name (ignoring case), or null (logged at
  /// level 1).
  CTField* GetField(std::string_view shortName) const;
  /// The key of that name (ignoring case), or null.
  CTKey* GetKey(std::string_view name) const;
  /// The short name of a top-level field by its long name (exact), or empty.
  std::string GetShortName(const std::string& longName) const;
  /// `out` := the short-name form of a dotted path of long names; false when a
  /// component is unknown.
  bool GetShortPath(std::string& out, std::string_view longPath) const;

  /// Top-level fields and keys under their lower-cased names, in declaration
  /// order.
  const catalog::CNamedMap<CTField>& GetFields() const { return fields_; }
  const catalog::CNamedMap<CTKey>& GetKeys() const { return keys_; }
  /// Foreign keys in file order.
  const std::vector<std::unique_ptr<CTFKey>>& GetForeignKeys() const { return foreignKeys_; }
  bool HasForeignKeys() const { return !foreignKeys_.empty(); }
  /// The key of priority "primary", or null.
  CTKey* GetPrimaryKey() const { return primaryKey_; }
  bool HasPrimaryKey() const { return hasPrimaryKey_; }
  int GetFieldCount() const { return static_cast<int>(fields_.size()); }
  /// The lower-cased short names of the top-level fields, in declaration order.
  std::vector<std::string> GetFieldNames() const;

  /// The value slot of a name (exact): its number, or the next free one for a
  /// name new to the table (`isNew` then true). Slots are never given back.
  int GetValueSlot(std::string_view name, bool& isNew);
  /// The slot of a name, or -1 when no row stored a value under it.
  int FindValueSlot(std::string_view name) const;
  int GetValueSlotCount() const { return static_cast<int>(slots_.size()); }
  /// The name a slot was handed out for; empty for an unknown slot.
  const std::string& GetValueSlotName(int slot) const;

  /// A name of the table's rows as the typed reads resolve it.
  struct CNameInfo {
    int slot;      // -1: no row stored a value under it when the rows were read
    int typeCode;  // catalog::FieldType of its top-level field (0 for none)
  };
  /// Works out, once the rows are read, every value slot's name and every
  /// top-level field's short name (names without a point) with its slot and
  /// type code, so that reads by name do not look the definition up again
  /// and again.
  void FinishRows();
  /// A name exactly as resolved by FinishRows, or null (also before it).
  const CNameInfo* FindName(std::string_view name) const;
  /// The name resolved in this definition: its slot and type code as the
  /// typed reads take them.
  CFieldRef Resolve(std::string_view name) const;
  /// True after FinishRows while no slot was handed out since: a name that
  /// FindName does not know, or knows without a slot, has none.
  bool KnowsEverySlot() const { return !names_.empty() && slots_.size() == slotsAtFinish_; }

  /// Marks a name (its catalog::FieldNameHash) that a row of this definition
  /// holds a structured value under; rows mark every name they store and take
  /// on, and marks are never taken back.
  void NoteDataFieldName(uint32_t hash) { dataFieldNames_ |= uint64_t{1} << (hash & 63); }
  /// False only when no row of this definition holds a structured value under
  /// a name of this hash: a read of a plain field then need not look through
  /// the row's structured values.
  bool MayHoldDataField(uint32_t hash) const { return ((dataFieldNames_ >> (hash & 63)) & 1) != 0; }

  /// Keeps a row marked "parent"; it is deleted with the definition.
  void AddParentRow(std::unique_ptr<CTXmlBase> row);

  /// Where the rows of the table keep their values: the table's arena, or,
  /// for a definition without a table, one of its own.
  void SetArena(catalog::CArena* arena) { arena_ = arena; }
  catalog::CArena& GetArena();
  const std::vector<std::unique_ptr<CTXmlBase>>& GetParentRows() const { return parentRows_; }
  CLogFile* GetLog() const { return log_; }

 private:
  bool StartField(const IXmlAttributes& attributes);
  bool StartAttribute(const IXmlAttributes& attributes);
  bool ResolvesWithin(const CTField& field, std::string_view rest) const;

  std::string template_;
  CTKey* primaryKey_ = nullptr;
  bool hasPrimaryKey_ = false;
  CLogFile* log_;
  std::string type_;
  std::vector<CTField*> openFields_;
  catalog::CNamedMap<CTField> fields_;
  bool error_ = false;
  catalog::CNamedMap<CTKey> keys_;
  std::vector<std::unique_ptr<CTFKey>> foreignKeys_;
  catalog::CTextTable<std::string> longToShort_;
  catalog::CTextTable<int> slots_;  // the names in the order of their slots
  catalog::CTextTable<CNameInfo> names_;
  size_t slotsAtFinish_ = 0;
  uint64_t dataFieldNames_ = 0;  // one bit per name hash & 63
  std::unique_ptr<catalog::CArena> ownArena_;  // declared before the rows: goes after them
  catalog::CArena* arena_ = nullptr;
  std::vector<std::unique_ptr<CTXmlBase>> parentRows_;
  std::string tableName_;
};
