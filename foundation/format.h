// printf-style formatting that is type-safe and independent of the locale: the
// values travel as typed arguments, never through a C varargs list, and a text
// that is not a format is never read as one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace foundation {

/// One value of a format: an integer, a floating number, a character or a text.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Floating, Char, Text };

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  FormatArg(T v) {  // NOLINT: implicit on purpose
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      i_ = v;
    } else {
      kind_ = Kind::Unsigned;
      u_ = v;
    }
  }
  FormatArg(bool v) : kind_(Kind::Signed), i_(v ? 1 : 0) {}
  FormatArg(char c) : kind_(Kind::Char), c_(c) {}
  FormatArg(double d) : kind_(Kind::Floating), d_(d) {}
  FormatArg(float d) : kind_(Kind::Floating), d_(d) {}
  FormatArg(const char* s) : kind_(Kind::Text), s_(s != nullptr ? s : "(null)") {}
  FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}
  FormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {}

  Kind kind() const { return kind_; }
  long long AsSigned() const;
  unsigned long long AsUnsigned() const;
  double AsDouble() const;
  std::string AsText() const;

 private:
  Kind kind_;
  long long i_ = 0;
  unsigned long long u_ = 0;
  double d_ = 0.0;
  char c_ = 0;
  std::string_view s_;
};

/// Formats with the directives %d %i %u %x %X %o %c %s %S %f %e %g %% and their
/// flags, width and precision ("%-10s", "%05d", "%.2f"); length modifiers (l, ll,
/// h, z) are accepted and ignored. "%S" takes a text like "%s". A directive
/// without a value is written as it stands; floating numbers always use a point.
std::string FormatV(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatV(format, {});
  } else {
    // One full expression: values converted to text on the way in (a temporary
    // std::string) live until the formatting is done.
    return FormatV(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
  }
}

}  // namespace foundation
