/*
 * Turns message items into styled text pieces by looking up each item's kind in one constant
 * table. A table row holds the colour, the indent and whatever goes around the text, so the
 * formatting loop needs no branch per kind. The indent is the only state carried between items: an
 * item of unknown kind is laid out under the last known one.
 */
#include "rules/validation_report.h"

#include <array>

namespace {

struct SPart {
  bool lineBreak;   // a plain line break before the text
  const char* lead; // put before the text ("-> "); null for none
  bool warning;     // the warning prefix before the text
  bool bold;
  bool underline;
  bool trailingBreak;  // a line break after the text, in the text's style
};

struct SKind {
  std::string_view kind;
  ReportColour colour;
  SReportIndent indent;
  SPart part;
};

// The number triples are start, right and offset steps: {2, 1, 3} means 1440 and 720 twips, and a
// hanging offset of 219, as 219.9999 is truncated.
constexpr std::array<SKind, 6> kKinds = {{
    {"CATEGORY", ReportColour::kBlue, {0, 1, 0}, {true, nullptr, false, true, true, false}},
    {"SUBCATEGORY", ReportColour::kWindowText, {1, 1, 0}, {true, nullptr, false, true, false, true}},
    {"MESSAGE_ARROW", ReportColour::kWindowText, {2, 1, 3}, {false, "-> ", false, false, false, false}},
    {"WARNING", ReportColour::kRed, {2, 1, 0}, {false, "\n", true, true, false, false}},
    {"MESSAGE_TITLE", ReportColour::kWindowText, {2, 1, 0}, {false, "\n", false, true, false, false}},
    {"MESSAGE", ReportColour::kWindowText, {2, 1, 0}, {false, nullptr, false, false, false, false}},
}};

const SKind* FindKind(std::string_view kind) {
  for (const SKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

std::vector<SReportPiece> FormatValidationReport(std::span<const CMessageItem> messages,
                                                 std::string_view warningPrefix) {
  std::vector<SReportPiece> pieces;
  SReportIndent indent;  // the paragraph format in force
  for (const CMessageItem& item : messages) {
    const SKind* kind = FindKind(item.GetKind());
    ReportColour colour = ReportColour::kWindowText;
    if (kind != nullptr) {
      colour = kind->colour;
      indent = kind->indent;
      const SPart& p = kind->part;
      if (p.lineBreak) pieces.push_back({"\n", colour, false, false, indent});
      std::string text = p.lead != nullptr ? p.lead : "";
      // The lead goes in first, so with the prefix "Warning: " the text "No power" becomes
      // "\nWarning: No power" in a single bold red piece.
      if (p.warning) text += warningPrefix;
      text += item.GetText();
      if (p.trailingBreak) text += "\n";
      pieces.push_back({std::move(text), colour, p.bold, p.underline, indent});
    }
    pieces.push_back({"\n", colour, false, false, indent});
  }
  return pieces;
}
