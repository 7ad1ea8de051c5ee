// What the first bytes of an XML document tell before it is parsed.
#pragma once

#include <string_view>

namespace catalog {

/// True only when `head`, the first bytes of a document, shows for certain
/// that the document declares no document type: after an optional UTF-8 byte
/// order mark, an XML declaration naming no encoding or one in which ASCII
/// characters are single ASCII bytes (UTF-8, US-ASCII, ISO-8859-1), then only
/// white space, comments and processing instructions, in ASCII, up to the
/// start tag of the root element. False whenever `head` alone cannot tell: a
/// prolog longer than `head`, another encoding, any other byte.
bool DeclaresNoDocumentType(std::string_view head);

/// True only when the parser's scanner of schema grammars alone reads
/// `document`, a whole document, exactly as its general scanner would: it
/// declares no document type (DeclaresNoDocumentType), and no attribute
/// anywhere in it marks an instance type or nil (an attribute with a prefix
/// and the local name "type" or "nil"). The two scanners take such marks
/// apart: before a document's grammar is read, and in what a nil mark leaves
/// for the elements after it.
bool SchemaScannerReadsAlike(std::string_view document);

}  // namespace catalog
