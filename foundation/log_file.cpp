#include "log_file.h"

#include <ctime>

CLogFile::CLogFile(const std::string& fileName, bool append) : baseName_(fileName) {
  try {
    std::lock_guard<std::mutex> guard(lock_);
    const auto mode = append ? (std::ios::out | std::ios::app) : std::ios::out;
    std::string name = fileName;
    for (int attempt = 1; attempt <= 10 && !out_.is_open(); ++attempt) {
      // A probe open first: it creates or empties the file, and tells whether the
      // name can be written before the log stream is bound to it.
      std::ofstream probe(name, mode);
      const bool opened = probe.is_open();
      probe.close();
      if (opened) {
        out_.open(name, mode);
        if (out_.is_open()) openedName_ = name;
      }
      if (!out_.is_open()) name = foundation::Format("%s_%d", baseName_, attempt);
    }
  } catch (...) {
    // The log never fails its caller.
  }
  WriteLine(0, "*********Log Starting*********\n");
}

CLogFile::~CLogFile() {
  if (out_.is_open()) {
    WriteLine(0, "*********Log Closing*********\n");
    try {
      out_.close();
    } catch (...) {
    }
  }
}

std::string_view CLogFile::Prefix(int level) {
  switch (level) {
    case kDebug: return "Debug: ";
    case kInfo: return "Info: ";
    case kWarning: return "Warning: ";
    case kError: return "Error: ";
    case kFatal: return "Fatal Error: ";
    default: return {};
  }
}

void CLogFile::WriteLine(int level, std::string_view text) {
  try {
    std::lock_guard<std::mutex> guard(lock_);
    if (!out_.is_open()) return;
    char stamp[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (::localtime_r(&now, &local) != nullptr)
      std::strftime(stamp, sizeof stamp, "%Y.%m.%d.%H:%M:%S", &local);
    // Each entry starts with its line break, so the file is complete up to the
    // last entry even when the program stops abnormally.
    out_ << '\n' << stamp << ' ' << Prefix(level) << text;
    out_.flush();
    out_.clear();  // a failed write (disk full) must not silence later entries
  } catch (...) {
  }
}
