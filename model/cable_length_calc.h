// Whether the cables of a connection are long enough for the distance between
// its ends. The configuration owns one; the estimate itself (routes, rack and
// channel distances from the rack preferences) is not built yet, so this is
// the calculator's owner-side shell only: every record fits.
#pragma once

#include "model/icable_fit.h"

class CConfiguration;

class CCableLengthCalc : public ICableFit {
 public:
  /// A calculator for the configuration, which must outlive it.
  explicit CCableLengthCalc(CConfiguration& configuration) : configuration_(configuration) {}
  CConfiguration& GetConfiguration() const { return configuration_; }
  /// True: no length is estimated yet, so no connection is taken apart.
  bool Fits(const CConnectionInfo&) const override { return true; }

 private:
  CConfiguration& configuration_;
};
