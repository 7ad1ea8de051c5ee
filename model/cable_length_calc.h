// Whether the cables of a connection are long enough for the distance between
// its ends. The configuration owns one; the estimate itself (routes, rack and
// channel distances from the rack preferences) is not built yet, so this is
// the calculator's owner-side shell only.
#pragma once

class CConfiguration;

class CCableLengthCalc {
 public:
  /// A calculator for the configuration, which must outlive it.
  explicit CCableLengthCalc(CConfiguration& configuration) : configuration_(configuration) {}
  CConfiguration& GetConfiguration() const { return configuration_; }

 private:
  CConfiguration& configuration_;
};
