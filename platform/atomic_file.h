// Writing a file so that it is either wholly replaced or left as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Writes `bytes` to a temporary file in the folder of `realPath`, flushes it to
/// disk and renames it over `realPath`. Every step is checked: on any failure the
/// temporary is removed, `realPath` is untouched and the answer is false, with a
/// short reason in `error` when given. A target that the user may not write, or
/// that has no write permission bit at all, is refused the same way.
bool WriteFileAtomically(const std::string& realPath, std::string_view bytes,
                         std::string* error = nullptr);

/// Fault injection for tests: the next atomic writes fail after `bytesAllowed`
/// bytes reached the temporary file, as a full disk would; -1 turns it off.
void FailAtomicWritesAfterForTesting(long bytesAllowed);

}  // namespace platform
