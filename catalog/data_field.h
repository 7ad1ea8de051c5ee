// A structured value inside a catalog row: the value of a field that has
// attributes or subfields. It holds its own text, one text per attribute and,
// per subfield name, the nested values in the order they were read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTField;

class CDField {
 public:
  /// Attribute texts under their lower-cased names, in the order stored.
  using CAttributeMap = std::vector<std::pair<std::string, std::string>>;
  using CValueList = std::vector<std::unique_ptr<CDField>>;
  /// One subfield name (lower-cased) and its values.
  struct CSubFieldList {
    std::string name;
    CValueList values;
  };
  using CSubFieldMap = std::vector<CSubFieldList>;

  CDField();
  CDField(const CDField&) = delete;
  CDField& operator=(const CDField&) = delete;
  virtual ~CDField();

  /// Binds the field's definition (not owned; null for none).
  void SetFieldDef(const CTField* definition) { definition_ = definition; }
  const CTField* GetFieldDef() const { return definition_; }
  void SetValue(std::string_view text) { value_ = text; }
  const std::string& GetValue() const { return value_; }

  /// Stores a copy of `text` under the lower-cased name, replacing an earlier
  /// one; true.
  bool SetAttribute(std::string_view name, std::string_view text);
  /// Appends a nested value under the lower-cased name; false for a null one.
  bool AddSubField(std::string_view name, std::unique_ptr<CDField> value);

  /// The attribute's text (name ignoring case); empty when absent, or with
  /// `required` a CTXmlException "Attribute [%s] not found in Data Field".
  std::string GetAttribute(std::string_view name, bool required = false) const;
  /// The values of a subfield (ignoring case), or null when there are none.
  const CValueList* GetSubFields(std::string_view name) const;
  bool HasSubField(std::string_view name) const { return GetSubFields(name) != nullptr; }
  const CAttributeMap& GetAttributeMap() const { return attributes_; }
  /// Null while no subfield was added.
  const CSubFieldMap* GetSubFieldMap() const { return subfields_.get(); }

  /// The type code (catalog::FieldType) the definition gives an attribute or
  /// subfield; 0 without a definition.
  int GetFieldType(std::string_view attributeName) const;
  /// Typed attribute values: the attribute must exist (else CTXmlException) and
  /// be declared long or int (double or float); another type logs at level 4
  /// and throws. The text is trimmed and read with atol/atof prefix semantics.
  long GetLongValue(std::string_view attributeName) const;
  int GetIntValue(std::string_view attributeName) const;
  double GetDoubleValue(std::string_view attributeName) const;
  float GetFloatValue(std::string_view attributeName) const;

  /// Appends to `out` the texts along a path: an attribute named by the first
  /// component (1, whatever follows), else every value of the subfield of that
  /// name (its own text, or the rest of the path below it). Returns the count.
  int GetValues(std::string_view path, std::vector<std::string>& out) const;

  /// Makes this a deep copy of `source` (text, attributes, nested values) bound
  /// to `definition` instead of the source's own, its nested values bound to
  /// the definition's subfields of their names. A partner table's definition
  /// goes away after the load, so no copy may keep pointing into it. True.
  bool CopyFrom(const CDField& source, const CTField* definition);

 private:
  std::string value_;
  std::unique_ptr<CSubFieldMap> subfields_;
  CAttributeMap attributes_;
  const CTField* definition_ = nullptr;
};
