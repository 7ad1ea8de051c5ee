/*
 * Implements the disk, text and prompt helpers of the tests. A TempDir owns its folder from
 * constructor to destructor, so paths returned by its Write are good only while it lives.
 */
#include "test_support.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it gets a writable, null-terminated copy of
  // the pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
  const auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p.string();
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened yields an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      // The rest after the last break is added even when empty: "a\nb\n" gives "a", "b" and "",
      // and an empty text gives one empty line.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

void CopyTree(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
}

std::string NestedElements(std::size_t depth, std::string_view name, std::string_view inner) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  std::string out;
  // Depth 2, name "a" and inner "x" reserve 2 * (3 + 4) + 1 = 15 characters, the exact length of
  // the result.
  out.reserve(depth * (open.size() + close.size()) + inner.size());
  for (std::size_t i = 0; i < depth; ++i) out += open;
  out += inner;
  for (std::size_t i = 0; i < depth; ++i) out += close;
  return out;
}

platform::PromptAnswer CScriptedPrompt::Show(platform::PromptStyle style, const std::string& caption,
                                             const std::string& text) {
  shown_.push_back({style, caption, text});
  // Scripted answers are used up in order by any box, not just by questions, so a plain message
  // also consumes one.
  if (!script_.empty()) {
    const auto a = script_.front();
    script_.pop_front();
    return a;
  }
  const bool question = style == platform::PromptStyle::OkCancel ||
                        style == platform::PromptStyle::YesNoCancel ||
                        style == platform::PromptStyle::YesNo;
  return question ? platform::PromptAnswer::Cancel : platform::PromptAnswer::Ok;
}

}  // namespace testsupport
