// One line of the validation report, left in the working memory by the action
// "AddMessage": a kind that decides how the report formats it, and its text.
#pragma once

#include <string>
#include <utility>

class CMessageItem {
 public:
  /// The kinds the report formats are "CATEGORY", "SUBCATEGORY",
  /// "MESSAGE_ARROW", "WARNING", "MESSAGE_TITLE" and "MESSAGE"; any other kind
  /// is kept as given and prints as an empty line.
  CMessageItem(std::string kind, std::string text)
      : kind_(std::move(kind)), text_(std::move(text)) {}
  virtual ~CMessageItem() = default;

  std::string GetText() const { return text_; }
  std::string GetKind() const { return kind_; }

 private:
  std::string kind_;
  std::string text_;
};
