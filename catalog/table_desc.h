// One "Table" element of the table list: which table file to load and how to
// join it with its partners.
#pragma once

#include <string>
#include <string_view>

class CTTableDesc {
 public:
  /// Reads the type text ignoring case: "family", "sub", "sub_intr", "nls",
  /// "nls_sub"; any other text sets no flag.
  void SetType(std::string_view type);

  bool IsIntersect() const { return intersect_; }            // "sub_intr"
  bool IsFamily() const { return family_; }                  // "family"
  bool IsNationalLanguage() const { return nationalLanguage_; }  // "nls", "nls_sub"
  bool IsSub() const { return sub_; }                        // "nls_sub", "sub", "sub_intr"

  std::string globalIndexField;
  std::string linkField;
  std::string name;

 private:
  bool intersect_ = false;
  bool family_ = false;
  bool nationalLanguage_ = false;
  bool sub_ = false;
};
