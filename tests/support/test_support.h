// Helpers shared by the tests: temporary folders, file reading, a scripted prompt.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompt.h"

namespace testsupport {

/// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  /// The folder as a text ending in "/".
  std::string dir() const { return path_.string() + "/"; }
  /// Writes a file below the folder (creating folders), returns its path.
  std::string Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
/// The lines of a text, split at "\n" (a final empty piece is kept).
std::vector<std::string> SplitLines(const std::string& text);
/// Copies a folder tree (the shipped data, say) below `to`.
void CopyTree(const std::string& from, const std::string& to);
/// `depth` elements named `name`, each inside the one before, with `inner` in
/// the deepest: documents nested as deep as a test needs.
std::string NestedElements(std::size_t depth, std::string_view name, std::string_view inner = "");

/// Records every box and answers from a script; with the script empty it
/// answers Ok (or Cancel for questions, so that nothing is done by accident).
class CScriptedPrompt : public platform::IPrompt {
 public:
  struct Shown {
    platform::PromptStyle style;
    std::string caption;
    std::string text;
  };
  platform::PromptAnswer Show(platform::PromptStyle style, const std::string& caption,
                              const std::string& text) override;
  void Answer(platform::PromptAnswer a) { script_.push_back(a); }
  const std::vector<Shown>& shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  std::deque<platform::PromptAnswer> script_;
  std::vector<Shown> shown_;
};

}  // namespace testsupport
