// One field element that is open while a row is read: its name as written,
// its definition, the structured value being built (until it is attached) and
// the text gathered so far.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/data_field.h"

class CTField;

class CDataFieldEntry {
 public:
  CDataFieldEntry() = default;
  /// Empties the entry for the next field element, keeping its buffers.
  void Reset();

  void SetName(std::string_view name) {
    name_ = name;
    sharedName_ = nullptr;
  }
  /// Uses a name kept elsewhere for as long as the entry is open (the loader's
  /// table of the field names it has seen), saving a copy per element.
  void SetSharedName(const std::string* name) { sharedName_ = name; }
  const std::string& GetName() const { return sharedName_ != nullptr ? *sharedName_ : name_; }
  void SetField(const CTField* definition) { definition_ = definition; }
  const CTField* GetField() const { return definition_; }
  /// Starts a structured value whose texts and nested values go to `arena`
  /// (null: a value with its own arena).
  CDField& StartDataField(catalog::CArena* arena);
  /// The structured value being built, or null.
  CDField* GetDataField() { return value_ ? &*value_ : nullptr; }
  const CDField* GetDataField() const { return value_ ? &*value_ : nullptr; }
  /// Hands the structured value over as a value of its own (in `arena` when
  /// given); the entry has none afterwards.
  CDField::CPtr TakeDataField(catalog::CArena* arena);
  /// Moves the structured value into `parent` under the entry's name; the
  /// number of values the name holds there now (0, and nothing moved, when
  /// the entry has no structured value).
  size_t MoveDataFieldInto(CDField& parent, size_t expected);
  void SetText(std::string_view text) { text_ = text; }
  void AppendText(std::string_view text) { text_ += text; }
  const std::string& GetText() const { return text_; }
  /// The text without trailing (mode 1), leading (2) or both (3) white space;
  /// unchanged for any other mode.
  std::string_view GetTrimmedText(int mode) const;

 private:
  std::string name_;
  const std::string* sharedName_ = nullptr;
  std::optional<CDField> value_;
  const CTField* definition_ = nullptr;
  std::string text_;
};
