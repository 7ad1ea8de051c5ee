#include "catalog/prolog.h"

#include "catalog/text.h"

namespace catalog {
namespace {

constexpr bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A letter, '_' or ':' in ASCII, or the first byte of a character beyond it.
constexpr bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

// The encoding an XML declaration names (its text up to "?>"): empty when it
// names none, "?" when it cannot be read.
std::string_view EncodingOf(std::string_view declaration) {
  constexpr std::string_view kName = "encoding";
  const size_t at = declaration.find(kName);
  if (at == std::string_view::npos) return {};
  size_t i = at + kName.size();
  while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
  if (i == declaration.size() || declaration[i] != '=') return "?";
  ++i;
  while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
  if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return "?";
  const size_t end = declaration.find(declaration[i], i + 1);
  if (end == std::string_view::npos || end == i + 1) return "?";
  return declaration.substr(i + 1, end - i - 1);
}

bool IsAsciiBased(std::string_view encoding) {
  return encoding.empty() || IsName(encoding, "UTF-8") || IsName(encoding, "US-ASCII") ||
         IsName(encoding, "ISO-8859-1");
}

}  // namespace

bool DeclaresNoDocumentType(std::string_view head) {
  // Every byte up to the root element must be ASCII, so that the document is
  // read as UTF-8 from its first byte and its markup is what the bytes show.
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  size_t i = 0;
  if (head.starts_with("<?xml") && head.size() > 5 && IsXmlSpace(head[5])) {
    const size_t end = head.find("?>");
    if (end == std::string_view::npos) return false;
    const std::string_view declaration = head.substr(0, end);
    if (!IsAscii(declaration) || !IsAsciiBased(EncodingOf(declaration))) return false;
    i = end + 2;
  }
  while (i < head.size()) {
    const char c = head[i];
    if (IsXmlSpace(c)) {
      ++i;
      continue;
    }
    if (c != '<' || i + 1 == head.size()) return false;
    const std::string_view rest = head.substr(i);
    std::string_view close;
    if (rest.starts_with("<!--")) {
      close = "-->";
    } else if (rest.starts_with("<?")) {
      close = "?>";
    } else {
      // A document type, a section or anything else than the root element is
      // left to the parser that reads document types.
      return IsNameStart(rest[1]);
    }
    const size_t end = head.find(close, i + 2);
    if (end == std::string_view::npos || !IsAscii(head.substr(i, end - i))) return false;
    i = end + close.size();
  }
  return false;
}

}  // namespace catalog
