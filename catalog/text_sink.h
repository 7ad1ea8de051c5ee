// A text that character data is written into in place, so that the text a
// field gathers takes no copy between the parser and the field.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

/// The bytes so far and room for more, kept when the text is emptied.
class CTextSink {
 public:
  /// Room for `bytes` more after the text; write there, then Commit.
  char* Extend(size_t bytes) {
    if (bytes > capacity_ - size_) Grow(size_ + bytes);
    return bytes_.get() + size_;
  }
  /// Adds the first `bytes` of the room Extend gave to the text.
  void Commit(size_t bytes) { size_ += bytes; }
  void Append(std::string_view text);
  void Clear() { size_ = 0; }
  std::string_view View() const { return std::string_view(bytes_.get(), size_); }

 private:
  void Grow(size_t size);
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
