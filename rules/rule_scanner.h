// The lexer of the rule language: a table of 256 character-class words drives
// every decision, so the scanner needs no generated code and no regular
// expressions. It works in place on one buffer and hands out raw tokens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/rule_vocabulary.h"

/// One raw token: a kind (or an operator's code) and where its text lies in the
/// scanner's buffer. The text is a view into that buffer, not owned.
class CScanToken {
 public:
  CScanToken(rules::TokenCode kind, std::string_view text, int line, int column)
      : kind_(kind), text_(text), line_(line), column_(column) {}

  rules::TokenCode GetKind() const { return kind_; }
  /// Valid as long as the scanner's buffer is.
  std::string_view GetText() const { return text_; }
  std::size_t GetLength() const { return text_.size(); }
  /// Line of the token's first character, from 1.
  int GetLine() const { return line_; }
  /// Column of the token's first character, from 1 (for a string, the first
  /// character after the opening quote).
  int GetColumn() const { return column_; }

 private:
  rules::TokenCode kind_;
  std::string_view text_;
  int line_;
  int column_;
};

class CRuleScanner {
 public:
  // Character classes; a byte may carry several.
  static constexpr std::uint32_t kIdentifierStart = 0x1;
  static constexpr std::uint32_t kIdentifierPart = 0x2;
  static constexpr std::uint32_t kStringOpen = 0x10;
  static constexpr std::uint32_t kStringClose = 0x20;
  static constexpr std::uint32_t kNumberStart = 0x100;
  static constexpr std::uint32_t kDecimalDigit = 0x200;
  static constexpr std::uint32_t kDecimalPoint = 0x400;
  static constexpr std::uint32_t kHexPrefixFirst = 0x1000;
  static constexpr std::uint32_t kHexPrefixSecond = 0x2000;
  static constexpr std::uint32_t kHexDigit = 0x4000;
  static constexpr std::uint32_t kOneCharOperator = 0x100000;
  static constexpr std::uint32_t kTwoCharOperator = 0x200000;
  static constexpr std::uint32_t kStringLineBreak = 0x400000;
  static constexpr std::uint32_t kBlank = 0x1000000;
  static constexpr std::uint32_t kLineFeed = 0x2000000;
  static constexpr std::uint32_t kCarriageReturn = 0x4000000;
  static constexpr std::uint32_t kEndOfFileMark = 0x8000000;
  static constexpr std::uint32_t kWhiteSpace = 0x0F000000;

  /// Letters, digits, underscore, number characters, double quote, tilde and
  /// white space get their classes; every other byte (0x80 to 0xFF among them)
  /// has none. Line and column 1, no buffer, the default kinds (identifier 1,
  /// integer 16, real 17, hexadecimal 18, string 2, unrecognised 0), tab width 4.
  CRuleScanner();

  /// Enters an operator. One character goes into the one-character map and its
  /// byte gets kOneCharOperator; a longer text goes into the two-character map
  /// and its first byte gets kTwoCharOperator (a text of three or more
  /// characters can never match a pair, so only its first byte counts). An
  /// empty text is ignored.
  void AddOperator(std::string_view text, rules::TokenCode code);

  /// Scans `text`, which must outlive the scanner's use of it. The scanner
  /// writes into it: a tilde inside a string becomes a line feed. Line and
  /// column are not reset.
  void SetBuffer(char* text, std::size_t length);
  /// Cursor back to the start of the buffer, line 1, column 1.
  void Reset();

  void SetIdentifierKind(rules::TokenCode kind) { identifierKind_ = kind; }
  void SetIntegerKind(rules::TokenCode kind) { integerKind_ = kind; }
  void SetRealKind(rules::TokenCode kind) { realKind_ = kind; }
  void SetHexKind(rules::TokenCode kind) { hexKind_ = kind; }
  void SetStringKind(rules::TokenCode kind) { stringKind_ = kind; }
  void SetUnrecognisedKind(rules::TokenCode kind) { unrecognisedKind_ = kind; }
  /// A tab skipped as white space moves the column on by this plus one.
  void SetTabWidth(int width) { tabWidth_ = width; }

  /// The next token, or nothing at the end of the text (or with no buffer).
  /// Never fails: what fits no rule becomes a token of the unrecognised kind.
  std::optional<CScanToken> NextToken();

  /// Consumes everything up to and including the next line feed; true while
  /// text remains after it.
  bool SkipToEndOfLine();

  /// Line and column of the cursor (of the next character to read).
  int GetLine() const { return line_; }
  int GetColumn() const { return column_; }

 private:
  std::uint32_t ClassOf(std::size_t index) const {
    return classes_[static_cast<unsigned char>(buffer_[index])];
  }
  void SkipWhiteSpace();
  rules::TokenCode TwoCharCode(char first, char second) const;
  CScanToken ScanIdentifier();
  CScanToken ScanNumber();
  CScanToken ScanString();
  CScanToken ScanUnrecognised();
  CScanToken Take(rules::TokenCode kind, std::size_t begin, int column);

  struct TwoCharOperator {
    char first;
    char second;
    rules::TokenCode code;
  };

  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cursor_ = 0;
  int line_ = 1;
  int column_ = 1;
  int tokenLine_ = 1;  // line on which the token being scanned starts

  rules::TokenCode identifierKind_ = 1;
  rules::TokenCode integerKind_ = 16;
  rules::TokenCode realKind_ = 17;
  rules::TokenCode hexKind_ = 18;
  rules::TokenCode stringKind_ = 2;
  rules::TokenCode unrecognisedKind_ = 0;
  int tabWidth_ = 4;

  std::array<std::uint32_t, 256> classes_;
  std::array<rules::TokenCode, 256> oneCharCodes_{};
  std::vector<TwoCharOperator> twoCharOperators_;
};
