// What the fuzz targets share: a scratch folder for the readers that take
// files, the source tree's shipped data, a log that formats every entry and
// keeps none, and a stop that libFuzzer reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CLogFile;

namespace fuzz {

/// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process below the system's temporary folder, made on first
/// use and removed at exit; its path ends in "/".
const std::string& ScratchDir();

/// Writes `content` to `relative` below the scratch folder (making folders)
/// and returns the real path; aborts when it cannot, as no input is tested then.
std::string WriteScratch(const std::string& relative, std::string_view content);
/// The same for a path the input names: false when it cannot be written (a
/// folder of that name, a file where a folder must be).
bool TryWriteScratch(const std::string& relative, std::string_view content);
/// Copies a file of the source tree (`relative` to its root) below the scratch folder.
std::string CopyToScratch(const std::string& sourceRelative, const std::string& relative);
/// Copies a folder of the source tree below the scratch folder; returns its real path.
std::string CopyTreeToScratch(const std::string& sourceRelative, const std::string& relative);

/// A log at the lowest level whose entries go nowhere: every message is still
/// formatted, so its arguments are exercised.
CLogFile& NullLog();

/// Ends the run as a finding when `ok` is false: a round trip that did not give
/// back what it was given.
void Check(bool ok, const char* what);

}  // namespace fuzz
