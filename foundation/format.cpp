/*
 * FormatV scans the format once, copies plain text through and reads each directive into a
 * Directive. It then takes the next argument in order and hands it to Integer, Floating or a text
 * branch. The conversion letter decides the form of the output, and the argument converts itself
 * to whatever that letter needs. Pad is the last step of each conversion and applies the width.
 */
#include "format.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/numbers.h"

namespace foundation {

long long FormatArg::AsSigned() const {
  switch (kind_) {
    case Kind::Signed: return i_;
    // A value above the signed maximum wraps to a negative one, so the largest 64-bit value prints
    // as -1 with %d.
    case Kind::Unsigned: return static_cast<long long>(u_);
    case Kind::Floating: return static_cast<long long>(d_);
    // Going through unsigned char keeps bytes above 127 positive: the byte 0xE9 gives 233, not
    // -23.
    case Kind::Char: return static_cast<unsigned char>(c_);
    case Kind::Text: return platform::ParseLong(s_);
  }
  return 0;
}

unsigned long long FormatArg::AsUnsigned() const {
  // Only an unsigned value is returned directly, which keeps its full range. A negative signed one
  // wraps at 64 bits, so -1 with %x prints sixteen f digits.
  return kind_ == Kind::Unsigned ? u_ : static_cast<unsigned long long>(AsSigned());
}

double FormatArg::AsDouble() const {
  switch (kind_) {
    case Kind::Floating: return d_;
    case Kind::Unsigned: return static_cast<double>(u_);
    case Kind::Text: return platform::ParseDouble(s_);
    default: return static_cast<double>(AsSigned());
  }
}

std::string FormatArg::AsText() const {
  switch (kind_) {
    case Kind::Text: return std::string(s_);
    case Kind::Char: return std::string(1, c_);
    case Kind::Signed: return std::to_string(i_);
    case Kind::Unsigned: return std::to_string(u_);
    case Kind::Floating: return platform::FormatShortest(d_);
  }
  return {};
}

namespace {

// A width or precision of -1 means not given. That differs from a precision of 0, which "%.f" asks
// for.
struct Directive {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
};

// Fills the body up to the width, counted in bytes, and never cuts a longer one. Left alignment
// wins over zero fill. Zeros go behind a sign or 0x prefix: "-42" at width 6 becomes "-00042", and
// "0x1f" at width 8 becomes "0x00001f".
std::string Pad(std::string body, const Directive& directive, bool numeric) {
  if (directive.width < 0 || static_cast<int>(body.size()) >= directive.width) return body;
  const size_t fill = static_cast<size_t>(directive.width) - body.size();
  if (directive.left) return body + std::string(fill, ' ');
  if (directive.zero && numeric) {
    size_t at = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    if (body.size() > at + 1 && body[at] == '0' && (body[at + 1] == 'x' || body[at + 1] == 'X'))
      at += 2;
    return body.insert(at, fill, '0');
  }
  return std::string(fill, ' ') + body;
}

std::string Integer(const FormatArg& a, char conv, const Directive& directive) {
  std::string digits;
  bool negative = false;
  char buf[64];
  if (conv == 'd' || conv == 'i') {
    const long long v = a.AsSigned();
    negative = v < 0;
    // The magnitude is formed in unsigned arithmetic because the smallest long long has no
    // positive counterpart; negating it as signed would overflow.
    const unsigned long long mag =
        negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    digits.assign(buf, std::to_chars(buf, buf + sizeof buf, mag).ptr);
  } else {
    const int base = conv == 'o' ? 8 : (conv == 'u' ? 10 : 16);
    digits.assign(buf, std::to_chars(buf, buf + sizeof buf, a.AsUnsigned(), base).ptr);
    if (conv == 'X')
      for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // For integers the precision is a minimum number of digits: 42 with "%.5d" gives 00042.
  if (directive.precision >= 0 && static_cast<int>(digits.size()) < directive.precision)
    digits.insert(0, static_cast<size_t>(directive.precision) - digits.size(), '0');
  std::string sign = negative ? "-" : (directive.plus ? "+" : (directive.space ? " " : ""));
  if (conv == 'x' || conv == 'X' || conv == 'o' || conv == 'u') sign.clear();
  if (directive.alt && (conv == 'x' || conv == 'X') && a.AsUnsigned() != 0)
    sign = conv == 'x' ? "0x" : "0X";
  Directive s = directive;
  // A given precision switches zero fill off, as in C: 5 with "%08.3d" gives five spaces and 005.
  if (directive.precision >= 0) s.zero = false;
  return Pad(sign + digits, s, true);
}

std::string Floating(const FormatArg& a, char conv, const Directive& directive) {
  const double v = a.AsDouble();
  const int precision = directive.precision < 0 ? 6 : directive.precision;
  std::chars_format f = std::chars_format::fixed;
  if (conv == 'e' || conv == 'E') f = std::chars_format::scientific;
  if (conv == 'g' || conv == 'G') f = std::chars_format::general;
  // The largest double has 309 digits before the point in fixed form, so the buffer leaves room
  // for about 200 decimals.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, f, (conv == 'g' || conv == 'G') && precision == 0 ? 1 : precision);
  std::string body = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  if (conv == 'E' || conv == 'G')
    for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Negative zero passes v >= 0 although its text starts with a minus; the second test prevents
  // "+-0.000000".
  if (v >= 0 && body[0] != '-') {
    // A character insert: GCC 12 misreads the string insert here (-Wrestrict).
    if (directive.plus) body.insert(body.begin(), '+');
    else if (directive.space) body.insert(body.begin(), ' ');
  }
  return Pad(body, directive, true);
}

}  // namespace

std::string FormatV(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    const size_t start = i;
    // Only an unbroken "%%" is an escape. "%5%" goes on to the unknown conversions and is copied
    // as written.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Directive directive;
    size_t j = i + 1;
    for (; j < format.size(); ++j) {
      const char f = format[j];
      if (f == '-') directive.left = true;
      else if (f == '+') directive.plus = true;
      else if (f == ' ') directive.space = true;
      else if (f == '#') directive.alt = true;
      else if (f == '0') directive.zero = true;
      else break;
    }
    // Reading stops once v reaches 100000, so v never exceeds 999999 and cannot overflow. Without
    // digits the target keeps its value: the width stays -1, and the precision after a bare point
    // stays 0.
    auto number = [&](int& target) {
      int v = 0;
      bool any = false;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9' && v < 100000) {
        v = v * 10 + (format[j] - '0');
        ++j;
        any = true;
      }
      if (any) target = v;
    };
    number(directive.width);
    if (j < format.size() && format[j] == '.') {
      ++j;
      directive.precision = 0;
      number(directive.precision);
    }
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'z' ||
                                 format[j] == 'j' || format[j] == 't' || format[j] == 'L'))
      ++j;
    // The format ended inside a directive, so its text is kept: "50%" comes out unchanged.
    if (j >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    const char conv = format[j];
    const bool known = std::string_view("diuxXocsSfFeEgG").find(conv) != std::string_view::npos;
    // An unknown conversion uses up no argument, so the following directives keep theirs: "%y %d"
    // with 7 gives "%y 7".
    if (!known || next >= args.size()) {
      out.append(format.substr(start, j - start + 1));
      i = j;
      continue;
    }
    const FormatArg& a = args[next++];
    switch (conv) {
      case 's':
      case 'S': {
        std::string t = a.AsText();
        if (directive.precision >= 0 && static_cast<int>(t.size()) > directive.precision)
          t.resize(static_cast<size_t>(directive.precision));
        out += Pad(t, directive, false);
        break;
      }
      case 'c':
        // A text gives its first byte, or nothing when empty; a number is taken as a character
        // code, so 65 gives A.
        out += Pad(a.kind() == FormatArg::Kind::Text ? a.AsText().substr(0, 1)
                                                     : std::string(1, static_cast<char>(a.AsSigned())),
                   directive, false);
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        out += Floating(a, conv, directive);
        break;
      default:
        out += Integer(a, conv, directive);
        break;
    }
    i = j;
  }
  return out;
}

}  // namespace foundation
