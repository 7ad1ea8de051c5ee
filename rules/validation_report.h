// The text of the Validation Report: the message items of a validation turned
// into the pieces a rich text control appends one after the other, each with
// its colour, weight, underline and paragraph indent. The report window only
// appends them; how each kind looks is decided here, without a window.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/message_item.h"

/// The message key of the word that opens a warning ("Warning"); the report
/// puts it and ": " before the text of every "WARNING".
inline constexpr std::string_view kWarningTitleKey = "ERR_MSG_WARNING_TITLE";

/// The colours of the report: the system's window text, or fixed blue and red.
enum class ReportColour { kWindowText, kBlue, kRed };

/// A paragraph indent in the report's steps: start and right indent in steps
/// of half an inch (720 twips), the hanging offset in steps of 73.3333 twips.
struct SReportIndent {
  int start = 0;
  int right = 0;
  int offset = 0;

  int StartTwips() const { return start * 720; }
  int RightTwips() const { return right * 720; }
  /// Truncated, as the report has always measured it.
  int OffsetTwips() const { return static_cast<int>(offset * 73.3333); }
  bool operator==(const SReportIndent&) const = default;
};

/// One piece of the report's text and how it looks.
struct SReportPiece {
  std::string text;
  ReportColour colour = ReportColour::kWindowText;
  bool bold = false;
  bool underline = false;
  SReportIndent indent;
  bool operator==(const SReportPiece&) const = default;
};

/// The pieces of the report for `messages`, in order. Per kind: "CATEGORY" a
/// line break and the text underlined and bold, in blue; "SUBCATEGORY" a line
/// break, then the text and a line break in bold, indented one step;
/// "MESSAGE_ARROW" "-> " and the text, indented two steps with a hanging
/// offset of three; "WARNING" a line break, `warningPrefix` and the text in
/// bold red; "MESSAGE_TITLE" a line break and the text in bold; "MESSAGE" the
/// text. Every known kind has a right indent of one step; every item ends with
/// a plain line break in its colour. Any other kind gives only that line
/// break, under the indent in force.
std::vector<SReportPiece> FormatValidationReport(std::span<const CMessageItem> messages,
                                                 std::string_view warningPrefix);
