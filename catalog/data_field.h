// A structured value inside a catalog row: the value of a field that has
// attributes or subfields. It holds its own text, one text per attribute and,
// per subfield name, the nested values in the order they were read.
//
// Its texts and nested values live in an arena: a value that the loader makes
// for a table lives in the table's arena with everything below it, so that a
// list entry costs its few bytes and no heap block of its own; a value made
// alone (a copy, a test) brings an arena of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/arena.h"
#include "catalog/items.h"

class CTField;
class CDField;


class CDField {
 public:
  /// Destroys a value; one in an arena gives its room back with the arena.
  struct CDeleter {
    CDeleter() = default;
    CDeleter(const std::default_delete<CDField>&) {}  // NOLINT: values made with make_unique
    void operator()(CDField* value) const;
  };
  using CPtr = std::unique_ptr<CDField, CDeleter>;

  /// An attribute: its lower-cased name and its text.
  struct CAttribute {
    std::string_view name;
    std::string_view text;
  };
  using CAttributeMap = catalog::CItems<CAttribute>;
  /// The nested values of one subfield name, side by side in the order they
  /// were added.
  using CValueList = catalog::CItems<CDField>;
  /// One subfield name (lower-cased) and its values.
  struct CSubFieldList {
    std::string_view name;
    CValueList values;
  };
  using CSubFieldMap = catalog::CItems<CSubFieldList>;

  /// A value with an arena of its own.
  CDField();
  /// A value whose texts and nested values go to `arena`, which must outlive
  /// it (the loader's values under construction).
  explicit CDField(catalog::CArena& arena);
  /// Takes over the other value's texts, attributes and nested values; the
  /// other is left empty.
  CDField(CDField&& other) noexcept;
  CDField(const CDField&) = delete;
  CDField& operator=(const CDField&) = delete;
  CDField& operator=(CDField&&) = delete;
  virtual ~CDField();

  /// A value made in `arena`, its texts and nested values too; it must go
  /// before the arena does.
  static CPtr MakeIn(catalog::CArena& arena);
  /// The same, taking over `value` (which is left empty).
  static CPtr MoveIn(catalog::CArena& arena, CDField&& value);
  /// Empties the value for reuse: no text, attributes, nested values or
  /// definition.
  void Clear();

  /// Binds the field's definition (not owned; null for none). A definition
  /// bound before the attributes are stored sizes their room exactly.
  void SetFieldDef(const CTField* definition) { definition_ = definition; }
  const CTField* GetFieldDef() const { return definition_; }
  void SetValue(std::string_view text);
  /// The own text; it lives as long as the value.
  std::string_view GetValue() const { return std::string_view(valueData_, valueSize_); }

  /// Stores a copy of `text` under the lower-cased name, replacing an earlier
  /// one; true.
  bool SetAttribute(std::string_view name, std::string_view text);
  /// Appends a nested value under the lower-cased name, taking over its
  /// content; false for a null one.
  bool AddSubField(std::string_view name, CPtr value);
  /// The same for a value under construction, which is left empty;
  /// `expected` is the room made when it is the name's first value. Returns
  /// the number of values the name holds now.
  size_t AddSubField(std::string_view name, CDField&& value, size_t expected = 2);

  /// The attribute's text (name ignoring case); empty when absent, or with
  /// `required` a CTXmlException "Attribute [%s] not found in Data Field".
  std::string GetAttribute(std::string_view name, bool required = false) const;
  /// The attribute's text (name ignoring case) without a copy, or nothing.
  std::optional<std::string_view> FindAttributeText(std::string_view name) const;
  /// The values of a subfield (ignoring case), or null when there are none.
  const CValueList* GetSubFields(std::string_view name) const;
  bool HasSubField(std::string_view name) const { return GetSubFields(name) != nullptr; }
  /// The attributes in the order first stored.
  CAttributeMap GetAttributeMap() const { return hasExtra_ ? extra_->attributes : CAttributeMap(); }
  /// Null while no subfield was added.
  const CSubFieldMap* GetSubFieldMap() const {
    return hasExtra_ && !extra_->subfields.empty() ? &extra_->subfields : nullptr;
  }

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
  /// The same without copies; the views live as long as the value.
  int GetValueViews(std::string_view path, std::vector<std::string_view>& out) const;

  /// Makes this a deep copy of `source` (text, attributes, nested values) bound
  /// to `definition` instead of the source's own, its nested values bound to
  /// the definition's subfields of their names. A partner table's definition
  /// goes away after the load, so no copy may keep pointing into it. True.
  bool CopyFrom(const CDField& source, const CTField* definition);

 private:
  // What most list entries do without: made on first use, it then holds the
  // arena too.
  struct CExtra {
    catalog::CArena* arena;
    CAttributeMap attributes;
    CSubFieldMap subfields;
  };

  catalog::CArena& Arena() const { return hasExtra_ ? *extra_->arena : *arena_; }
  CExtra& Extra();
  void DestroyNested();
  const CAttribute* FindAttribute(std::string_view name) const;
  // The text of an attribute that must be there; throws CTXmlException when absent.
  std::string_view RequiredText(std::string_view name) const;

  // Kept small: a list entry is one of these and its text.
  const CTField* definition_ = nullptr;
  const char* valueData_ = "";
  uint32_t valueSize_ = 0;
  bool inArena_ = false;    // its room is an arena's: destroyed, never deleted
  bool ownsArena_ = false;  // a value made alone owns its arena
  bool hasExtra_ = false;
  union {
    catalog::CArena* arena_;  // without extra
    CExtra* extra_;
  };
};
