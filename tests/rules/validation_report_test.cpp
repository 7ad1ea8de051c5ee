// The Validation Report's text: the pieces of each message kind with their
// colour, bold, underline and indent, the closing line break of every item,
// the warning prefix, and the empty line of a kind the report does not know.
#include "rules/validation_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using C = ReportColour;

std::vector<SReportPiece> Format(const std::vector<CMessageItem>& items) {
  return FormatValidationReport(items, "Warning: ");
}

TEST(ValidationReport, EachKindHasItsPieces) {
  struct Case {
    const char* kind;
    std::vector<SReportPiece> pieces;
  };
  const SReportIndent category{0, 1, 0}, sub{1, 1, 0}, arrow{2, 1, 3}, body{2, 1, 0};
  const std::vector<Case> cases = {
      {"CATEGORY", {{"\n", C::kBlue, false, false, category}, {"Racks", C::kBlue, true, true, category},
                    {"\n", C::kBlue, false, false, category}}},
      {"SUBCATEGORY", {{"\n", C::kWindowText, false, false, sub}, {"Racks\n", C::kWindowText, true, false, sub},
                       {"\n", C::kWindowText, false, false, sub}}},
      {"MESSAGE_ARROW", {{"-> Racks", C::kWindowText, false, false, arrow}, {"\n", C::kWindowText, false, false, arrow}}},
      {"WARNING", {{"\nWarning: Racks", C::kRed, true, false, body}, {"\n", C::kRed, false, false, body}}},
      {"MESSAGE_TITLE", {{"\nRacks", C::kWindowText, true, false, body}, {"\n", C::kWindowText, false, false, body}}},
      {"MESSAGE", {{"Racks", C::kWindowText, false, false, body}, {"\n", C::kWindowText, false, false, body}}},
      // A kind the report does not know: an empty line only.
      {"NOTE", {{"\n", C::kWindowText, false, false, {}}}},
      {"message", {{"\n", C::kWindowText, false, false, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Format({CMessageItem(c.kind, "Racks")}), c.pieces);
  }
}

TEST(ValidationReport, AnUnknownKindKeepsTheIndentInForce) {
  const auto pieces = Format({CMessageItem("MESSAGE_ARROW", "a"), CMessageItem("NOTE", "b")});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2], (SReportPiece{"\n", C::kWindowText, false, false, {2, 1, 3}}));
  EXPECT_TRUE(Format({}).empty());
}

TEST(ValidationReport, IndentsInTwips) {
  const SReportIndent arrow{2, 1, 3};
  EXPECT_EQ(arrow.StartTwips(), 1440);
  EXPECT_EQ(arrow.RightTwips(), 720);
  EXPECT_EQ(arrow.OffsetTwips(), 219);  // 3 x 73.3333, truncated
}

}  // namespace
