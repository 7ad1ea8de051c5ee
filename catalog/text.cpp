/*
 * Works on text byte by byte, without a locale. The trimming functions return views into the
 * caller's text, which must outlive them.
 */
#include "catalog/text.h"

#include "platform/paths.h"

namespace catalog {

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string_view TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  // For text that is all white space, i equals the size and substr gives an empty view.
  return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsSpace(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

size_t IndexIgnoringCase(std::span<const std::string_view> names, std::string_view name) {
  size_t which = 0;
  while (which < names.size() && !platform::EqualsIgnoreCase(name, names[which])) ++which;
  return which;
}

}  // namespace catalog
