/*
 * Turns rule text into tokens, choosing each step by the class bits of the byte under the cursor.
 * A table built at compile time holds the fixed classes; each scanner copies it and adds its
 * operators. NextToken skips white space, notes the line, then passes control to the routine that
 * fits the first byte, and that routine moves the cursor and column together and cuts the text out
 * of the buffer. Operators must be entered before the text that uses them is scanned.
 */
#include "rules/rule_scanner.h"

#include <cstring>

namespace {

using Classes = std::array<std::uint32_t, 256>;

// Bits are OR-ed in, so overlapping ranges add up: '0' ends as identifier part, number start,
// decimal digit, hex digit and first character of the hex prefix. The int counter lets a range end
// at 0xFF without wrapping.
constexpr void Mark(Classes& table, char from, char to, std::uint32_t bits) {
  for (int c = static_cast<unsigned char>(from); c <= static_cast<unsigned char>(to); ++c)
    table[static_cast<std::size_t>(c)] |= bits;
}

constexpr Classes MakeDefaultClasses() {
  Classes t{};
  constexpr std::uint32_t kLetter = CRuleScanner::kIdentifierStart | CRuleScanner::kIdentifierPart;
  Mark(t, 'A', 'Z', kLetter);
  Mark(t, 'a', 'z', kLetter);
  Mark(t, '_', '_', kLetter);
  Mark(t, '0', '9',
       CRuleScanner::kIdentifierPart | CRuleScanner::kNumberStart | CRuleScanner::kDecimalDigit |
           CRuleScanner::kHexDigit);
  Mark(t, 'A', 'F', CRuleScanner::kHexDigit);
  Mark(t, 'a', 'f', CRuleScanner::kHexDigit);
  Mark(t, '.', '.', CRuleScanner::kDecimalPoint);
  Mark(t, '0', '0', CRuleScanner::kHexPrefixFirst);
  Mark(t, 'x', 'x', CRuleScanner::kHexPrefixSecond);
  Mark(t, 'X', 'X', CRuleScanner::kHexPrefixSecond);
  Mark(t, '"', '"', CRuleScanner::kStringOpen | CRuleScanner::kStringClose);
  Mark(t, '~', '~', CRuleScanner::kStringLineBreak);
  Mark(t, '\n', '\n', CRuleScanner::kLineFeed);
  Mark(t, '\r', '\r', CRuleScanner::kCarriageReturn);
  Mark(t, '\x1A', '\x1A', CRuleScanner::kEndOfFileMark);
  Mark(t, ' ', ' ', CRuleScanner::kBlank);
  Mark(t, '\t', '\t', CRuleScanner::kBlank);
  return t;
}

constexpr Classes kDefaultClasses = MakeDefaultClasses();

static_assert(kDefaultClasses[0x80] == 0 && kDefaultClasses[0xE9] == 0 &&
                  kDefaultClasses[0xFF] == 0,
              "bytes above 0x7F have no class");
static_assert((kDefaultClasses['-'] | kDefaultClasses['/'] | kDefaultClasses['=']) == 0,
              "operator characters get their classes only from AddOperator");

}  // namespace

// The copy keeps operators entered in one scanner out of every other.
CRuleScanner::CRuleScanner() : classes_(kDefaultClasses) {}

void CRuleScanner::AddOperator(std::string_view text, rules::TokenCode code) {
  if (text.empty()) return;
  const auto first = static_cast<unsigned char>(text.front());
  // A repeated one-character operator overwrites its earlier code.
  if (text.size() == 1) {
    oneCharCodes_[first] = code;
    classes_[first] |= kOneCharOperator;
    return;
  }
  classes_[first] |= kTwoCharOperator;
  if (text.size() != 2) return;
  for (auto& op : twoCharOperators_) {
    if (op.first == text[0] && op.second == text[1]) {
      op.code = code;  // entered again: the later code wins
      return;
    }
  }
  twoCharOperators_.push_back({text[0], text[1], code});
}

void CRuleScanner::SetBuffer(char* text, std::size_t length) {
  buffer_ = text;
  // With size 0 a null buffer counts as the end of the text, so it is never read.
  size_ = text == nullptr ? 0 : length;
  cursor_ = 0;
}

void CRuleScanner::Reset() {
  cursor_ = 0;
  line_ = 1;
  column_ = 1;
}

// Returns 0 for "no such pair", so a pair needs a nonzero code to be recognised.
rules::TokenCode CRuleScanner::TwoCharCode(char first, char second) const {
  for (const auto& op : twoCharOperators_)
    if (op.first == first && op.second == second) return op.code;
  return 0;
}

void CRuleScanner::SkipWhiteSpace() {
  // kWhiteSpace covers the blank, line feed, carriage return and end-of-file bits, so a 0x1A byte
  // is skipped like a space.
  while (cursor_ < size_ && (ClassOf(cursor_) & kWhiteSpace) != 0) {
    const char c = buffer_[cursor_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if (c == '\t') {
      // With tab width 4, a tab at column 1 leads to column 6.
      column_ += tabWidth_ + 1;
    } else {
      ++column_;
    }
  }
}

// The text runs from begin to the cursor, so call this once the cursor stands just after the last
// character wanted.
CScanToken CRuleScanner::Take(rules::TokenCode kind, std::size_t begin, int column) {
  return CScanToken(kind, std::string_view(buffer_ + begin, cursor_ - begin), tokenLine_, column);
}

std::optional<CScanToken> CRuleScanner::NextToken() {
  SkipWhiteSpace();
  if (cursor_ >= size_) return std::nullopt;
  tokenLine_ = line_;

  const std::uint32_t cls = ClassOf(cursor_);
  // Digits lack kIdentifierStart, so "a1" is one identifier while "1a" gives the integer "1" and
  // then the identifier "a".
  if (cls & kIdentifierStart) return ScanIdentifier();
  if (cls & kNumberStart) return ScanNumber();
  // Pairs go before single characters: with both "<" and "<=" entered, "<=" comes out as one
  // token. When no pair fits, the byte may still stand alone.
  if (cls & kTwoCharOperator) {
    if (cursor_ + 1 < size_) {
      if (const rules::TokenCode code = TwoCharCode(buffer_[cursor_], buffer_[cursor_ + 1])) {
        const std::size_t begin = cursor_;
        const int column = column_;
        cursor_ += 2;
        column_ += 2;
        return Take(code, begin, column);
      }
    }
    if ((cls & kOneCharOperator) == 0) return ScanUnrecognised();
  }
  if (cls & kOneCharOperator) {
    const std::size_t begin = cursor_;
    const int column = column_;
    const rules::TokenCode code = oneCharCodes_[static_cast<unsigned char>(buffer_[cursor_])];
    ++cursor_;
    ++column_;
    return Take(code, begin, column);
  }
  if (cls & kStringOpen) return ScanString();
  return ScanUnrecognised();
}

CScanToken CRuleScanner::ScanIdentifier() {
  const std::size_t begin = cursor_;
  const int column = column_;
  do {
    ++cursor_;
    ++column_;
  } while (cursor_ < size_ && (ClassOf(cursor_) & kIdentifierPart));
  return Take(identifierKind_, begin, column);
}

CScanToken CRuleScanner::ScanNumber() {
  const std::size_t begin = cursor_;
  const int column = column_;
  auto consumeWhile = [this](std::uint32_t bit) {
    while (cursor_ < size_ && (ClassOf(cursor_) & bit)) {
      ++cursor_;
      ++column_;
    }
  };

  // "0x1F" is one token with its prefix kept in the text; "0xG" gives "0x" and then the identifier
  // "G".
  if (cursor_ + 1 < size_ && (ClassOf(cursor_) & kHexPrefixFirst) &&
      (ClassOf(cursor_ + 1) & kHexPrefixSecond)) {
    cursor_ += 2;
    column_ += 2;
    consumeWhile(kHexDigit);  // "0x" alone is still a hexadecimal token
    return Take(hexKind_, begin, column);
  }

  consumeWhile(kDecimalDigit);
  // No digit need follow the point: "5." is a real.
  if (cursor_ < size_ && (ClassOf(cursor_) & kDecimalPoint)) {
    ++cursor_;
    ++column_;
    consumeWhile(kDecimalDigit);  // a second point ends the token
    return Take(realKind_, begin, column);
  }
  return Take(integerKind_, begin, column);
}

CScanToken CRuleScanner::ScanString() {
  ++cursor_;  // the opening quote is not part of the text
  ++column_;
  const std::size_t begin = cursor_;
  const int column = column_;
  while (cursor_ < size_) {
    const std::uint32_t cls = ClassOf(cursor_);
    if (cls & kStringClose) {
      // Taken before the cursor passes the closing quote, which keeps the quote out of the text;
      // "" yields an empty view.
      CScanToken token = Take(stringKind_, begin, column);
      ++cursor_;
      ++column_;
      return token;
    }
    if (cls & kLineFeed) {
      // No string spans lines: the line feed ends an unterminated one and still
      // counts as a line break for what follows.
      CScanToken token = Take(unrecognisedKind_, begin, column);
      ++cursor_;
      ++line_;
      column_ = 1;
      return token;
    }
    // One byte replaces another, so length and positions hold; line_ stays, as the source line has
    // not ended.
    if (cls & kStringLineBreak) buffer_[cursor_] = '\n';
    ++cursor_;
    ++column_;
  }
  // The text ended before a closing quote.
  return Take(unrecognisedKind_, begin, column);
}

CScanToken CRuleScanner::ScanUnrecognised() {
  const std::size_t begin = cursor_;
  const int column = column_;
  // The first byte is consumed untested, so every call makes progress. Operators do not end the
  // run: if '#' has no class, "#a=b c" gives "#a=b".
  do {
    ++cursor_;
    ++column_;
  } while (cursor_ < size_ && (ClassOf(cursor_) & kWhiteSpace) == 0);
  return Take(unrecognisedKind_, begin, column);
}

bool CRuleScanner::SkipToEndOfLine() {
  // Comments are most of a typical rule file, so the line feed is searched
  // for at once rather than byte by byte.
  const void* found =
      cursor_ < size_ ? std::memchr(buffer_ + cursor_, '\n', size_ - cursor_) : nullptr;
  if (found == nullptr) {
    column_ += static_cast<int>(size_ - cursor_);
    cursor_ = size_;
    return false;
  }
  cursor_ = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_) + 1;
  ++line_;
  column_ = 1;
  // False also when the line feed was the last byte, though the line has then been counted.
  return cursor_ < size_;
}
