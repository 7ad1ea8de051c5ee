// The cable-length test as the connection operations see it: whether the
// cables of a record are long enough for the distance between its ends. The
// configuration's cable-length calculator implements it; tests pass doubles.
#pragma once

class CConnectionInfo;

class ICableFit {
 public:
  virtual ~ICableFit() = default;
  /// True when the record's cables are long enough for its two ends.
  virtual bool Fits(const CConnectionInfo& record) const = 0;
};
