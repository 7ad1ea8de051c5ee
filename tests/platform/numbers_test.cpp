// Numbers read with atoi/atof prefix semantics and written with a point,
// whatever the process locale says.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>

#include "platform/numbers.h"

namespace {

TEST(ParseInt, PrefixSemantics) {
  struct Case {
    const char* in;
    int want;
  } cases[] = {
      {"42", 42}, {" 42 ", 42}, {"4x", 4}, {"abc", 0}, {"", 0}, {"-7", -7}, {"+7", 7},
      {"\t\n 12", 12}, {"- 3", 0}, {"3.9", 3}, {"0x1F", 0}, {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN}, {"007", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(platform::ParseInt(c.in), c.want);
  }
}

TEST(ParseDouble, PrefixSemantics) {
  struct Case {
    const char* in;
    double want;
  } cases[] = {
      {"1.5", 1.5}, {" 44.45mm", 44.45}, {".5", 0.5}, {"-.5", -0.5}, {"2e3", 2000.0},
      {"1,5", 1.0}, {"abc", 0.0}, {"", 0.0}, {"+3", 3.0}, {"1.2.3", 1.2}, {"-", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(platform::ParseDouble(c.in), c.want);
  }
}

TEST(Numbers, IgnoreTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one; the C++ side must
  // not care either way.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(platform::ParseDouble("1.25"), 1.25);
  EXPECT_EQ(platform::FormatFixed(1.25, 4), "1.2500");
  EXPECT_EQ(platform::FormatFixed(-0.5, 0), "-0");
  EXPECT_EQ(platform::FormatShortest(44.45), "44.45");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
