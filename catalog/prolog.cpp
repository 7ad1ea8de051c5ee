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

// The length of the XML declaration that starts `head`, read as the parser
// reads it: pseudo-attributes, each a known name, "=" and a quoted value
// (which may hold "?>" or "encoding"), up to "?>"; 0 when it is not plainly
// such a declaration or goes on beyond `head`. `encoding` is the value it
// gives "encoding", empty when none.
size_t ReadDeclaration(std::string_view head, std::string_view& encoding) {
  constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
  bool named[std::size(kNames)] = {};
  encoding = {};
  size_t i = 5;  // past "<?xml"
  while (true) {
    while (i < head.size() && IsXmlSpace(head[i])) ++i;
    if (i == head.size()) return 0;
    if (head[i] == '?') return head.substr(i).starts_with("?>") ? i + 2 : 0;
    const size_t nameStart = i;
    while (i < head.size() && !IsXmlSpace(head[i]) && head[i] != '=') ++i;
    const std::string_view name = head.substr(nameStart, i - nameStart);
    size_t which = 0;
    while (which < std::size(kNames) && name != kNames[which]) ++which;
    if (which == std::size(kNames) || named[which]) return 0;
    named[which] = true;
    while (i < head.size() && IsXmlSpace(head[i])) ++i;
    if (i == head.size() || head[i] != '=') return 0;
    ++i;
    while (i < head.size() && IsXmlSpace(head[i])) ++i;
    if (i == head.size() || (head[i] != '"' && head[i] != '\'')) return 0;
    const size_t close = head.find(head[i], i + 1);
    if (close == std::string_view::npos || close == i + 1) return 0;
    if (kNames[which] == "encoding") encoding = head.substr(i + 1, close - i - 1);
    i = close + 1;
  }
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
    std::string_view encoding;
    const size_t end = ReadDeclaration(head, encoding);
    if (end == 0 || !IsAscii(head.substr(0, end)) || !IsAsciiBased(encoding)) return false;
    i = end;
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
    // Looked for past the opening: "<!-->" does not close the comment it opens.
    const size_t end = head.find(close, i + (rest[1] == '!' ? 4 : 2));
    if (end == std::string_view::npos || !IsAscii(head.substr(i, end - i))) return false;
    i = end + close.size();
  }
  return false;
}

bool SchemaScannerReadsAlike(std::string_view document) {
  if (!DeclaresNoDocumentType(document)) return false;
  // An attribute "prefix:type" or "prefix:nil", whatever the prefix is bound
  // to; looked for anywhere, in text too, which at worst sends a file to the
  // general scanner for nothing.
  for (size_t colon = document.find(':'); colon != std::string_view::npos; colon = document.find(':', colon + 1)) {
    const std::string_view rest = document.substr(colon + 1);
    size_t i = rest.starts_with("type") ? 4 : rest.starts_with("nil") ? 3 : 0;
    if (i == 0) continue;
    while (i < rest.size() && IsXmlSpace(rest[i])) ++i;
    if (i < rest.size() && rest[i] == '=') return false;
  }
  return true;
}

}  // namespace catalog
