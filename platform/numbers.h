// Numbers in catalog tables, settings and documents, read and written the same
// way whatever locale the process runs in (GTK sets the user's).
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// atoi semantics without the locale: leading white space is skipped, an optional
/// sign and the longest run of decimal digits are read, and anything else ends
/// the number. " 42 " gives 42, "4x" gives 4, "abc" and "" give 0. Values outside
/// the range of int are clamped.
int ParseInt(std::string_view text);

/// The same for long.
long ParseLong(std::string_view text);

/// atof semantics without the locale: leading white space is skipped and the
/// longest prefix that forms a decimal number ("1.5", "-.5", "2e3") is read;
/// nothing gives 0.0. A decimal comma is never accepted.
double ParseDouble(std::string_view text);

/// A number written with a point as decimal separator and `decimals` digits after
/// it ("%.*f" in the C locale).
std::string FormatFixed(double value, int decimals);

/// The shortest text that reads back as the same double ("%g"-like, C locale).
std::string FormatShortest(double value);

}  // namespace platform
