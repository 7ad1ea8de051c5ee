// Type-safe printf formatting: directives, flags, widths, missing values and
// the C locale for floating numbers.
#include <gtest/gtest.h>

#include "foundation/format.h"

namespace {

using foundation::Format;

TEST(Format, Directives) {
  struct Case {
    // Each Format call runs while the array is being built, so a crash or exception there comes
    // before the loop and is not tied to one case.
    std::string got;
    const char* want;
  } cases[] = {
      {Format("%s_%d", std::string("Dorvex.log"), 3), "Dorvex.log_3"},
      {Format("%S, line=%d, column=%d", "bad", 3L, 14u), "bad, line=3, column=14"},
      {Format("Height: %4.4f", 44.45), "Height: 44.4500"},
      {Format("%05d|%-4s|%4s|%x|%X|%#x", 42, "ab", "cd", 255, 255, 16), "00042|ab  |  cd|ff|FF|0x10"},
      {Format("%c%c", 'o', 'k'), "ok"},
      {Format("100%%"), "100%"},
      {Format("%d and %s", 1), "1 and %s"},  // a directive without a value stays
      {Format("%.2s", "abcdef"), "ab"},
      {Format("%+d % d %d", 5, 5, -5), "+5  5 -5"},
      {Format("%8.2f|%-8.1f|", -1.5, 2.25), "   -1.50|2.2     |"},
      {Format("%e", 12345.678), "1.234568e+04"},
      {Format("%s", 0.1), "0.1"},
      {Format("%lu %lld %hd", 7ul, -8ll, static_cast<short>(9)), "7 -8 9"},
      {Format("trailing %"), "trailing %"},
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
  };
  // The comparison is by content, since one side is a std::string. EXPECT_EQ goes on after a
  // mismatch, so one run reports every wrong directive; a failure shows both texts but no case
  // number.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
