// The store of preserved elements: parts of an imported file that the program
// does not interpret, kept as raw XML text by element name so that the next
// export can put them back unchanged. The file manager owns one per document.
#pragma once

#include <cstddef>
#include <map>
#include <string>

class CPreservedElements {
 public:
  /// Keeps `text` under `name`, replacing an earlier text of that name.
  void Set(const std::string& name, std::string text);
  /// The text kept under `name`; empty when nothing is kept there.
  std::string Get(const std::string& name) const;
  bool Contains(const std::string& name) const;
  void Clear() { texts_.clear(); }
  std::size_t Size() const { return texts_.size(); }

 private:
  std::map<std::string, std::string> texts_;
};
