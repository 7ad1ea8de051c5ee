// One "FIELD" of a table definition: its texts (long and short name, type,
// default, syn, trim), its flags, and its attributes and nested subfields in
// the order the definition declares them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/attribute.h"
#include "catalog/field_types.h"
#include "catalog/named_map.h"

class CLogFile;

class CTField {
 public:
  explicit CTField(CLogFile* log) : log_(log) {}
  /// A deep copy: every text, flag, size, trim mode and syn, and copies of every
  /// attribute and subfield at every depth, so that the copy outlives `other`.
  /// Neither the copy nor the destructor recurses once per level.
  CTField(const CTField& other);
  CTField& operator=(const CTField&) = delete;
  virtual ~CTField();

  void SetName(std::string_view v) { name_ = v; }
  void SetShortName(std::string_view v) { shortName_ = v; }
  void SetDescription(std::string_view v) { OwnTexts().description = v; }
  void SetType(std::string_view v);
  /// Also marks the field as having a default.
  void SetDefault(std::string_view v);
  void SetSyn(std::string_view v) { OwnTexts().syn = v; }
  /// Stores the text and sets the trim mode it names (catalog::TrimModeOf).
  void SetTrim(std::string_view v);
  /// "true" ignoring case; anything else is false.
  void SetOptional(std::string_view v);
  /// The leading decimal integer of the text, 0 without one.
  void SetSize(std::string_view v);

  /// Adds a nested field; false when it is null, has no short name or its
  /// lower-cased short name is taken (level 5 each). A refused field is
  /// destroyed. The long name is recorded in either case.
  bool AddField(std::unique_ptr<CTField> subfield);
  /// The same for an attribute.
  bool AddAttribute(std::unique_ptr<CTAttribute> attribute);

  /// The subfield of that short name (ignoring case), or null (logged at
  /// level 1).
  CTField* GetField(std::string_view shortName) const;
  /// The attribute of that short name (ignoring case), or null (logged at
  /// level 1).
  CTAttribute* GetAttrib(std::string_view shortName) const;
  /// True when the attribute map holds exactly that (lower-case) name.
  bool HasAttribute(std::string_view name) const { return GetAttributes().Contains(name); }

  /// The type is "list" (ignoring case).
  bool IsList() const { return typeCode_ == catalog::kList; }
  /// The code of the type text, worked out once (catalog::FieldType).
  int GetTypeCode() const { return typeCode_; }
  /// The type code of an attribute or subfield along a dotted path, looked up
  /// as GetFieldProperty does; 0 when nothing is found.
  int GetTypeCodeAt(std::string_view path) const;
  bool HasChildren() const {
    return children_ != nullptr && (!children_->attributes.empty() || !children_->subfields.empty());
  }
  /// True when the field takes its value from an attribute; asked at every
  /// element and piece of text, so read in place.
  bool HasSyn() const { return texts_ != nullptr && !texts_->syn.empty(); }
  int GetTrimMode() const { return trimMode_; }
  bool HasDefault() const { return hasDefault_; }
  bool IsOptional() const { return optional_; }
  int GetSize() const { return size_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetShortName() const { return shortName_; }
  const std::string& GetDescription() const { return Texts().description; }
  const std::string& GetType() const { return type_; }
  const std::string& GetDefault() const { return Texts().defaultValue; }
  const std::string& GetTrim() const { return Texts().trim; }
  const std::string& GetSyn() const { return Texts().syn; }
  /// Attributes and subfields under their lower-cased short names, in
  /// declaration order.
  const catalog::CNamedMap<CTAttribute>& GetAttributes() const { return Children().attributes; }
  const catalog::CNamedMap<CTField>& GetSubfields() const { return Children().subfields; }
  CLogFile* GetLog() const { return log_; }

  /// A text by property kind (catalog::PropertyKind); unknown kinds are empty.
  std::string GetProperty(int kind) const;
  /// A property of an attribute or subfield along a dotted path: a single name
  /// is tried as an attribute, then as a subfield; with a point the first
  /// component must be a subfield. Empty when nothing is found.
  std::string GetFieldProperty(std::string_view path, int kind) const;

  /// The short name of an attribute or subfield by its long name (exact), or
  /// empty.
  std::string GetShortName(const std::string& longName) const;
  /// Appends to `out` the short-name form of a dotted path of long names below
  /// this field; false when a component is unknown.
  bool GetShortPath(std::string& out, std::string_view longPath) const;

 private:
  struct CWithoutSubfields {};
  // What only some fields have (most fields are plain values): made with the
  // first attribute or subfield.
  struct CChildren {
    catalog::CNamedMap<CTAttribute> attributes;
    catalog::CNamedMap<CTField> subfields;
    catalog::CTextTable<std::string> longToShort;
  };
  // The field's own, or an empty set while it has none.
  const CChildren& Children() const;
  CChildren& OwnChildren();
  // The texts that most fields leave out, made with the first of them.
  struct CRareTexts {
    std::string description;
    std::string defaultValue;
    std::string trim;
    std::string syn;
  };
  const CRareTexts& Texts() const;
  CRareTexts& OwnTexts();
  // Copies everything but the subfields.
  CTField(const CTField& other, CWithoutSubfields);
  void RecordLongName(const std::string& longName, const std::string& shortName,
                      std::string_view duplicateMessage);

  bool hasDefault_ = false;
  bool optional_ = false;
  int size_ = 0;
  int trimMode_ = 0;
  int typeCode_ = 0;  // asked at the end of every field element and by every typed read
  std::string name_;
  std::string shortName_;
  std::string type_;
  std::unique_ptr<CRareTexts> texts_;
  std::unique_ptr<CChildren> children_;
  CLogFile* log_;
};
