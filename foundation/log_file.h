// The program's diagnostic log: one text file per run, one time-stamped entry per
// call, five levels and a threshold below which entries cost one comparison.
#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/format.h"

class CLogFile {
 public:
  enum Level { kDebug = 1, kInfo = 2, kWarning = 3, kError = 4, kFatal = 5 };

  /// Opens `fileName` (a real path) or, when it cannot be opened, the same name
  /// followed by "_1" … "_9", and writes the opening line. With `append` false the
  /// file is emptied. A log that opens none of them stays closed and silently
  /// drops every entry. Never throws.
  CLogFile(const std::string& fileName, bool append);
  /// Writes the closing line when open.
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  void SetLevel(int level) { level_ = level; }
  int GetLevel() const { return level_; }
  bool IsOpen() const { return out_.is_open(); }
  /// The name actually written (one of the ten tried), or empty when closed.
  const std::string& OpenedName() const { return openedName_; }

  /// Writes `text` unchanged when `level` reaches the threshold.
  void Log(int level, std::string_view text) {
    if (level >= level_) WriteLine(level, text);
  }
  /// Formats and writes only when `level` reaches the threshold.
  template <class A, class... More>
  void Log(int level, std::string_view format, const A& a, const More&... more) {
    if (level >= level_) WriteLine(level, foundation::Format(format, a, more...));
  }

  /// The prefix written before a level's text ("Error: "); empty for other levels.
  static std::string_view Prefix(int level);

 private:
  void WriteLine(int level, std::string_view text);

  int level_ = 1;
  const std::string baseName_;
  std::string openedName_;
  std::mutex lock_;
  std::ofstream out_;
};
