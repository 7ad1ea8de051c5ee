// Whether the cables of a proposed or existing connection are long enough for
// the distance between its two ends. The estimate works on the absolute
// positions of the end connectors in millimetres, the routes by which a cable
// leaves its component and the containers around it, the order of the racks
// in the suite, and the two distances of the rack preferences (between racks,
// from a cabinet to the cable channel). The configuration owns one; the
// auto-connector drops candidates that do not fit, and the configuration
// takes apart connections that no longer fit after the preferences changed.
#pragma once

#include <memory>
#include <vector>

#include "model/icable_fit.h"

class CConfiguration;
class CConnectionInfo;

class CCableLengthCalc : public ICableFit {
 public:
  /// A calculator for the configuration, which must outlive it.
  explicit CCableLengthCalc(CConfiguration& configuration) : configuration_(configuration) {}
  CConfiguration& GetConfiguration() const { return configuration_; }

  /// True when the required length is strictly shorter than the record's
  /// cables together ("cbllen", metres); equal lengths, cables of 0 m, and
  /// a length or route the catalog cannot give (logged) do not fit.
  bool Fits(const CConnectionInfo& record) const override;
  /// The comparison Fits makes: required millimetres / 1000 strictly below
  /// the total in metres.
  static bool LengthFits(double requiredMillimetres, double totalMetres);
  /// Removes, and frees, every record that does not fit; the others keep
  /// their order.
  void RemoveUnfitCandidates(std::vector<std::unique_ptr<CConnectionInfo>>& records) const;
  /// The millimetres a cable needs between the record's two end connectors:
  /// the Manhattan distance for a direct cable ("cblrtyp" 1) inside one
  /// mounting space, else the shortest of the four routes that leave the two
  /// ends on either side, with the forward extensions and the rack and
  /// channel distances. 0 for a record without both end components and
  /// connectors.
  double GetRequiredLength(const CConnectionInfo& record) const;

 private:
  CConfiguration& configuration_;
};
