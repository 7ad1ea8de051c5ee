// One "FOREIGNKEY" of a table definition: a field of this table whose values
// name rows of another table through one of that table's keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CLogFile;

class CTFKey {
 public:
  explicit CTFKey(CLogFile* log) : log_(log) {}
  CTFKey(const CTFKey&) = delete;
  CTFKey& operator=(const CTFKey&) = delete;
  virtual ~CTFKey() = default;

  /// One attribute of the element; names compared ignoring case: "keyField",
  /// "foreignFile" (a value containing "family" sets the family flag),
  /// "foreignKey", "name", "size". Other names are ignored.
  void SetKeyParam(std::string_view name, std::string_view value);
  /// The names SetKeyParam takes, numbered as Param.
  enum Param : size_t { kKeyFieldParam, kForeignFileParam, kForeignKeyParam, kNameParam, kSizeParam };
  static constexpr std::string_view kParams[] = {"keyField", "foreignFile", "foreignKey", "name", "size"};
  /// SetKeyParam for the name kParams[which]; another number is ignored.
  void SetKeyParamAt(size_t which, std::string_view value);

  const std::string& GetKeyField() const { return keyField_; }
  const std::string& GetForeignFile() const { return foreignFile_; }
  const std::string& GetForeignKey() const { return foreignKey_; }
  /// The relation name: the given "name", else the foreign file.
  const std::string& GetName() const { return nameGiven_ ? name_ : foreignFile_; }
  bool IsFamily() const { return family_; }
  void SetFamily(bool family) { family_ = family; }
  int GetSize() const { return size_; }
  CLogFile* GetLog() const { return log_; }

 private:
  bool family_ = false;
  bool nameGiven_ = false;
  std::string keyField_;
  std::string foreignFile_;
  std::string name_;
  std::string foreignKey_;
  int size_ = 0;
  CLogFile* log_;
};
