// One "ATTRIBUTE" of a field definition: a named value that a row's field
// element carries as an XML attribute.
#pragma once

#include <string>
#include <string_view>

class CLogFile;

class CTAttribute {
 public:
  explicit CTAttribute(CLogFile* log) : log_(log) {}
  CTAttribute(const CTAttribute&) = default;
  CTAttribute& operator=(const CTAttribute&) = delete;
  virtual ~CTAttribute() = default;

  void SetName(std::string_view v) { name_ = v; }
  void SetShortName(std::string_view v) { shortName_ = v; }
  void SetDescription(std::string_view v) { description_ = v; }
  /// Stores the text and the code it names (catalog::FieldTypeCodeOf).
  void SetType(std::string_view v);
  /// Also marks the attribute as having a default.
  void SetDefault(std::string_view v) {
    default_ = v;
    hasDefault_ = true;
  }
  void SetTrim(std::string_view v) { trim_ = v; }
  /// "true" ignoring case; anything else is false.
  void SetOptional(std::string_view v);
  /// The leading decimal integer of the text, 0 without one.
  void SetSize(std::string_view v);

  const std::string& GetName() const { return name_; }
  const std::string& GetShortName() const { return shortName_; }
  const std::string& GetDescription() const { return description_; }
  const std::string& GetType() const { return type_; }
  /// The code of the type text, worked out once (catalog::FieldType).
  int GetTypeCode() const { return typeCode_; }
  const std::string& GetDefault() const { return default_; }
  const std::string& GetTrim() const { return trim_; }
  bool HasDefault() const { return hasDefault_; }
  /// Kept as read; every attribute must still be present or defaulted in a row.
  bool IsOptional() const { return optional_; }
  int GetSize() const { return size_; }
  CLogFile* GetLog() const { return log_; }

  /// A text by property kind (catalog::PropertyKind); an attribute has no syn,
  /// and unknown kinds yield empty text.
  std::string GetProperty(int kind) const;

 private:
  int size_ = 0;
  int typeCode_ = 0;
  std::string name_;
  std::string shortName_;
  std::string description_;
  std::string type_;
  std::string default_;
  std::string trim_;
  bool hasDefault_ = false;
  bool optional_ = false;
  CLogFile* log_;
};
