// The row loader of one table: turns the events of a "DATA" section into rows
// of the table's class, checks every field element against the definition,
// applies defaults and required fields, joins rows with a partner table's rows,
// and enters them in the table's keys and the global index. It owns the rows.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/arena.h"
#include "catalog/data_field_entry.h"
#include "catalog/field_ref.h"
#include "catalog/key.h"
#include "catalog/named_map.h"
#include "catalog/row_factory.h"
#include "catalog/slot_store.h"
#include "catalog/text_sink.h"

class CDatabase;
class CDField;
class CLogFile;
class CTDdl;
class CTField;
class CTXmlBase;
class IXmlAttributes;

class CTData {
 public:
  /// `definition` must outlive the loader (the table owns both).
  CTData(CLogFile* log, CTDdl* definition);
  CTData(const CTData&) = delete;
  CTData& operator=(const CTData&) = delete;
  virtual ~CTData();

  /// The database handed to rows that keep it (empty spaces).
  void SetOwner(CDatabase* owner) { owner_ = owner; }
  /// The factory that makes the rows; the base factory when never set.
  void SetRowFactory(const IRowFactory* factory);
  /// Where the structured values of the rows are made (the table's arena, which
  /// outlives the rows); without one each value brings its own.
  void SetArena(catalog::CArena* arena) { arena_ = arena; }
  /// Rows enter `index` under their value of `field`; ignored without either.
  void SetGlobalIndex(std::string_view field, CTKey* index);
  /// Rows whose `linkField` value has no row in `key` are dropped; a matched
  /// row takes over its partner's values. Not set with a null key or an empty
  /// link field.
  void SetDropJoin(CTKey* key, std::string_view linkField);
  /// As the drop join, but unmatched rows are kept.
  void SetKeepJoin(CTKey* key, std::string_view linkField);

  /// Events of the section. False, with a log entry, fails the table.
  bool startElement(std::string_view localName, const IXmlAttributes& attributes);
  bool endElement(std::string_view localName) { return EndElement(EndOf(localName)); }
  /// What an end tag ends in the section: a row ("ROW"), the section
  /// ("DATA"), both ignoring case, or else the open field.
  enum class End { kRow, kData, kField };
  static End EndOf(std::string_view localName);
  /// The same for a name in UTF-16 ended by a zero unit.
  static End EndOf(const char16_t* localName);
  /// endElement for an end tag EndOf classed.
  bool EndElement(End end);
  /// Character data of the open field (arrives in pieces); always true.
  bool characters(std::string_view text);
  /// The text an open plain field gathers, which character data may be
  /// appended to directly as `characters` would; null when none is open.
  CTextSink* GetCharacterSink() { return openSimple_ != nullptr ? &simpleText_ : nullptr; }
  /// True while a plain field is open: the next end element is its end.
  bool HasOpenPlainField() const { return openSimple_ != nullptr; }
  /// Ends the open plain field as endElement would (no name needed); false,
  /// with a log entry, fails the table.
  bool EndPlainField();
  /// Opens the plain field rows name next, as startElement would, when
  /// `name` (UTF-16, ended by a zero unit) is exactly its element's name and
  /// no field is open in a row: the text it gathers. Null, with nothing
  /// changed, for any other element.
  CTextSink* StartNextPlainField(const char16_t* name);
  /// Opens a field as startElement would, when `name` (UTF-16, ended by a
  /// zero unit) is exactly that of the field rows name next (one that is not
  /// plain) or of a subfield of the open field met before: true, with `ok`
  /// false when startElement would have failed. False, with nothing changed,
  /// for any other element.
  bool StartKnownField(const char16_t* name, const IXmlAttributes& attributes, bool& ok);

  /// The loaded rows in file order.
  const CRowList& GetRows() const { return rows_; }
  /// The number of rows (not parent rows) ended so far.
  int GetRowCounter() const { return rowCounter_; }

 private:
  struct OpenRow {
    std::unique_ptr<CTXmlBase> row;
    bool hasNestedRows = false;
  };
  // A top-level field by its element name as written, with the value slot of
  // that name once a row stored it: every row repeats the same names, so each
  // is looked up in the definition only once. What a plain field's element
  // needs is kept here, in one small record, so that reading it touches
  // neither the definition nor a map node.
  struct CKnownField {
    std::string name;
    // Only an ASCII name is compared with the parser's UTF-16 names; any
    // other never matches them.
    bool asciiName = false;
    const CTField* field = nullptr;
    int slot = -1;
    int trimMode = 0;  // the definition's
    size_t order = 0;  // position in knownOrder_
    // No attributes, subfields, syn or list: read without an open entry.
    bool plain = false;
  };
  // A field every row must carry, or a default every top-level row gets, with
  // the slot of its short name (-1 while no row stored that name).
  struct CSlotField {
    const CTField* field = nullptr;
    int slot = -1;
  };

  // A subfield by its parent field's definition and its element name as
  // written, with the most values of it that one parent held so far.
  struct CKnownSubfield {
    const CTField* parent = nullptr;
    std::string name;
    bool asciiName = false;  // as CKnownField's
    const CTField* field = nullptr;
    size_t most = 0;
  };

  CKnownSubfield* FindSubfield(const CTField& parent, std::string_view name);
  // The open simple field becomes an open entry, for an element inside it.
  void OpenSimpleAsEntry();
  void PrepareRows();
  void StartRow(std::string_view rowType);
  CDataFieldEntry& PushField();
  bool StartField(std::string_view name, const IXmlAttributes& attributes);
  // The entry of a field element that is not plain, found as `known` (a
  // top-level field) or `sub` (a subfield); `name` is the element's.
  bool OpenField(const CTField& definition, CKnownField* known, CKnownSubfield* sub, std::string_view name,
                 const IXmlAttributes& attributes);
  // The known field of a top-level element name, made on its first use;
  // null (logged) for a name the definition lacks.
  CKnownField* FindKnownField(std::string_view name);
  bool ReadValue(const CTField& definition, std::string_view xmlName,
                 const IXmlAttributes& attributes, std::string& value) const;
  bool EndField();
  bool EndRow();
  bool VerifyRequiredFieldsInRow(const CTXmlBase& row);
  bool VerifyRequiredSubFields(const CTField& definition, const CDField& value) const;
  bool AddRowToIndex(CTXmlBase* row);
  void AppendRow(std::unique_ptr<CTXmlBase> row);
  void Discard(OpenRow row);
  void LogTable() const;
  void LogDataField(std::string_view name, const CDField& value) const;

  int rowCounter_ = 0;
  CLogFile* log_;
  CTDdl* definition_;
  std::vector<std::unique_ptr<CTXmlBase>> ownedRows_;
  CRowList rows_;
  std::vector<OpenRow> openRows_;
  // Open field entries are the first `openFieldCount_` of `openFields_`; the
  // others keep their buffers for the next fields. `openKnown_` runs parallel
  // (null for subfields).
  std::vector<CDataFieldEntry> openFields_;
  std::vector<CKnownField*> openKnown_;
  std::vector<CKnownSubfield*> openSubfields_;
  std::vector<std::unique_ptr<CKnownSubfield>> knownSubfields_;
  size_t openFieldCount_ = 0;
  // Most field elements are top-level fields of plain text, which neither
  // nest nor take attributes: one of these is held here rather than as an
  // entry, its text stored in the row when it ends. Null when none is open.
  CKnownField* openSimple_ = nullptr;
  CTextSink simpleText_;
  // The records in the order they were made; their places never move.
  std::deque<CKnownField> knownStore_;
  catalog::CTextTable<CKnownField*> knownFields_;
  // The known fields in the order rows first wrote them; rows mostly repeat
  // it, so the next name is tried before the map.
  std::vector<CKnownField*> knownOrder_;
  size_t knownCursor_ = 0;
  bool rowsPrepared_ = false;
  std::vector<CSlotField> requiredFields_;
  // The global index's field, then each key's, resolved for the table.
  std::vector<CFieldRef> keyFields_;
  std::vector<CSlotField> defaultFields_;
  // Rows left out of the table that other rows still name as their parent.
  std::vector<std::unique_ptr<CTXmlBase>> retainedRows_;
  CTKey* dropJoinKey_ = nullptr;
  CTKey* keepJoinKey_ = nullptr;
  std::string dropJoinLinkField_;
  std::string keepJoinLinkField_;
  std::string globalIndexField_;
  CTKey* globalIndex_ = nullptr;
  bool hasGlobalIndex_ = false;
  CDatabase* owner_ = nullptr;
  catalog::CArena* arena_ = nullptr;
  // The value buffers a finished row gave up, for the next row to start with.
  catalog::CSlotStore::CSpare spareValues_;
  const IRowFactory* factory_;
  catalog::RowTemplate template_;
};
