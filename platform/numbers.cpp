/*
 * Converts between text and numbers without consulting the locale. Both integer parsers share one
 * digit loop, ParseInt narrowing the result of ParseLong, while the floating-point functions rest
 * on from_chars and to_chars.
 */
#include "numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace platform {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view SkipSpace(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && IsSpace(t[i])) ++i;
  return t.substr(i);
}

}  // namespace

long ParseLong(std::string_view text) {
  std::string_view t = SkipSpace(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  long value = 0;
  for (char c : t) {
    // A second sign stops here too, so "+-5" gives 0, as does a sign alone.
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Tested before multiplying, since signed overflow is undefined. With a 64-bit long,
    // 922337203685477580 followed by 7 passes and gives exactly LONG_MAX; followed by 8 it exceeds
    // the limit of 922337203685477579 and is clamped.
    if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

int ParseInt(std::string_view text) {
  const long v = ParseLong(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double ParseDouble(std::string_view text) {
  std::string_view t = SkipSpace(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // from_chars reads the longest valid prefix in the C locale; it refuses a sign
  // of its own, which was taken above.
  if (t.empty() || t[0] == '+' || t[0] == '-') return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = HUGE_VAL;  // from_chars leaves value untouched then
    // an underflow reads as zero, an overflow as infinity
    size_t e = t.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-') value = 0.0;
  } else if (result.ec != std::errc()) {
    // No number could be read, as in "-abc"; returning here keeps the sign from making it -0.0.
    return 0.0;
  }
  return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals) {
  // The largest double has 309 integer digits, so with sign and point 201 decimals still fit; a
  // longer result makes to_chars fail and gives "0".
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                               decimals < 0 ? 0 : decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string FormatShortest(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

}  // namespace platform
