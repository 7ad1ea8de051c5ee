// The automatic cabling of a configuration. The auto-connector holds the
// three cabling programs and the store of the fifteen cabling choices, and
// offers the configuration four services:
//  - the pair test: every way of joining the connectors of two components
//    with catalog cables (connection records), judged by "Rules\\Connect.txt"
//    and filtered by what the power devices can carry and by cable length;
//    the configuration connects with the best record, the explorer lists them;
//  - Auto Connect: the whole configuration and the cabling choices go to
//    "Rules\\AutoConnect.txt", after the Auto Connect Preferences dialog when
//    the user asked for it;
//  - the rack cabling: "Rules\\RackConnect.txt" once per rack;
//  - the cable-chain expansion of the catalog, for which a light
//    auto-connector without configuration or programs stands (the growing
//    itself lives in the catalog, catalog/cable_chains.h).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/cable_chains.h"
#include "model/iauto_connector.h"
#include "rules/auto_connect_preferences.h"

class CConfiguration;
class CConnectionInfo;
class CRuleProgram;
class IComponent;
class IRuleDialogs;

class CAutoConnector : public IAutoConnector {
 public:
  /// The programs, in load order.
  enum class Program { kConnect, kAutoConnect, kRackConnect };
  static constexpr std::size_t kProgramCount = 3;

  /// The light auto-connector: the preferences store only, no configuration
  /// and no programs. Only the chain expansion may be asked of it; the pair
  /// test proposes nothing and the runs do nothing (0).
  CAutoConnector();
  /// The auto-connector of `configuration`: reads and compiles the three
  /// programs below the application directory and the current solution's
  /// path (a file that cannot be read leaves its program holding its error
  /// text), and reads the fifteen choices from the settings, so that cabling
  /// without the dialog uses the stored ones. `dialogs` (may be null: an
  /// interactive Auto Connect is then cancelled) runs the preferences dialog.
  /// Both must outlive the auto-connector.
  CAutoConnector(CConfiguration& configuration, IRuleDialogs* dialogs);
  ~CAutoConnector() override;
  CAutoConnector(const CAutoConnector&) = delete;
  CAutoConnector& operator=(const CAutoConnector&) = delete;

  /// The store of the cabling choices; it lives as long as the auto-connector.
  CAutoConnectPreferences* GetPreferencesDlg() override { return &preferences_; }
  /// The program; null on the light auto-connector.
  const CRuleProgram* GetProgram(Program program) const;

  /// The connection type text of two connector types: the first of "POWER",
  /// "CONSOLE", "NETWORK", "STORAGE" (SCSI), "FC", "RIO" and "SMP" that both
  /// texts contain (case-sensitive), else "UNDEFINED_CONNECTION".
  static std::string ConnectionTypeOf(std::string_view type1, std::string_view type2);

  // --- IAutoConnector ---------------------------------------------------------

  /// The pair test. Two components of one device (the same host) are tried
  /// only with `force`, which two different management modules of one host
  /// and two power-chain servers get anyway. The candidates are judged by
  /// "Rules\\Connect.txt" with the facts, the hosts as the pair and the
  /// first component's rack as the current rack; on EXIT the records it left
  /// are appended to `out` (in their order there) unless the power devices
  /// cannot carry them or their cables are too short; when no candidate
  /// passes those two tests the program does not run. 0.
  int ConnectComponents(const std::vector<std::string>& facts, IComponent* first, const std::string& firstType,
                        IComponent* second, const std::string& secondType,
                        std::vector<std::unique_ptr<CConnectionInfo>>& out, bool force) override;
  /// The proposals of one kind for the explorer: the pair test with every
  /// component of the component's rack (150 power; none outside a rack) or of
  /// the suite (151 console, 152 fibre channel, 153 SMP and RIO, 154 storage,
  /// 155 network). Any other kind appends nothing.
  void ConnectByViewKind(int kind, IComponent* component,
                         std::vector<std::unique_ptr<CConnectionInfo>>& out) override;
  /// Auto Connect. `interactive`: the preferences dialog first (Cancel ends
  /// the run, 0, nothing done) and the fact "AUTO_CONNECT", else
  /// "REDO_AUTO_CONNECT"; `adding` adds "ADDING"; the fifteen choices follow.
  /// Every object below the suite's top-level objects is in the memory. On
  /// EXIT or HALT the configuration is validated and the document marked
  /// modified. The program's result.
  int RunAutoConnect(bool interactive, bool adding) override;
  /// "Rules\\RackConnect.txt" with the facts, once for the current rack
  /// (`currentRackOnly`; nothing without one) or for every object of the
  /// suite, each run on a cleared memory holding the rack's descendants. The
  /// last run's result, 0 when none ran.
  int RackConnect(const std::vector<std::string>& facts, bool currentRackOnly) override;

  // --- The steps of the pair test ---------------------------------------------

  /// The candidate records between the connectors of `firstType` of `first`
  /// and those of `secondType` of `second`, newest first: for every pair of
  /// points where a connection can start, the routes of the cables that come
  /// with either component (side 0; side 1 too when side 0 gave none or only
  /// main adapters), then the catalog's routes (side 1 when side 0 gave none).
  void BuildCandidates(IComponent* first, const std::string& firstType, IComponent* second,
                       const std::string& secondType, std::vector<std::unique_ptr<CConnectionInfo>>& out) const;
  /// Removes the power records whose supplier cannot feed the consumer:
  /// another voltage than the consumer already gets, or no current left.
  void RemoveUnpoweredCandidates(std::vector<std::unique_ptr<CConnectionInfo>>& records) const;
  /// True for a record without a "POWER_OUT" end, and for one whose supplier
  /// has the consumer's voltage and the current it would draw.
  bool CanPower(const CConnectionInfo& record) const;
  /// Removes the records whose cables are too short for the distance between
  /// their ends (the configuration's cable-length estimate).
  void RemoveShortCables(std::vector<std::unique_ptr<CConnectionInfo>>& records) const;
  /// True when the consumer is a power device, or is fed by none yet, or the
  /// first power device that feeds it has the supplier's voltage type.
  static bool HasSameVoltage(IComponent* supplier, IComponent* consumer);

  // --- The catalog's chain expansion (catalog/cable_chains.h) -------------------

  /// The routes grown from `seed` through `cables` (a main adapter's splits, or
  /// up to three cables in series), appended to `out`.
  static void ExpandCableChain(const CCableChainExpander::CCableList& cables, const CConnectionChain& seed,
                               CChainList& out) {
    CCableChainExpander::ExpandCableChain(cables, seed, out);
  }
  /// Copies of the routes whose free ends fit the two connector types.
  static void SelectChainsByEndTypes(std::string_view type1, std::string_view type2, const CChainList& chains,
                                     CChainList& out) {
    CCableChainExpander::SelectChainsByEndTypes(type1, type2, chains, out);
  }

 private:
  bool IsLight() const { return configuration_ == nullptr; }
  /// CanPower, answered once per pair of end components and orientation.
  std::function<bool(const CConnectionInfo&)> PowerTest() const;
  /// Whether the record's cables reach, the length estimated once per pair
  /// of end connectors and main cable; always true without an estimate.
  std::function<bool(const CConnectionInfo&)> LengthTest() const;

  CAutoConnectPreferences preferences_;
  CConfiguration* configuration_ = nullptr;
  IRuleDialogs* dialogs_ = nullptr;
  std::array<std::unique_ptr<CRuleProgram>, kProgramCount> programs_;
};
