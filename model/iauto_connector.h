// The automatic cabling as the model sees it: Auto Connect itself and the
// cabling of the racks, the pair test that proposes connection records
// between two components, and the proposals of one kind the explorer's
// connection views list. The rule library's auto-connector implements it, so
// the model never depends on the rules; tests pass doubles that hand over
// prepared records.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CAutoConnectPreferences;
class CConnectionInfo;
class IComponent;

class IAutoConnector {
 public:
  virtual ~IAutoConnector() = default;
  /// Appends to `out` the records of every way of joining the two
  /// components' connectors of the two types that the connection rules
  /// accept (the facts go into the rule run; `force` allows two parts of one
  /// device). The caller owns them. 0.
  virtual int ConnectComponents(const std::vector<std::string>& facts, IComponent* first,
                                const std::string& firstType, IComponent* second,
                                const std::string& secondType,
                                std::vector<std::unique_ptr<CConnectionInfo>>& out, bool force) = 0;
  /// Appends the records of one kind (150 power, 151 console, 152 FC, 153
  /// RIO, 154 storage, 155 network) that the component could still make;
  /// any other kind appends nothing.
  virtual void ConnectByViewKind(int kind, IComponent* component,
                                 std::vector<std::unique_ptr<CConnectionInfo>>& out) = 0;
  /// Auto Connect; `interactive` shows its preferences first, `adding` tells
  /// that components are being added. The rules' result.
  virtual int RunAutoConnect(bool interactive, bool adding) = 0;
  /// The cabling of the racks with the facts (only the current rack with
  /// `currentRackOnly`); the rules' result.
  virtual int RackConnect(const std::vector<std::string>& facts, bool currentRackOnly) = 0;
  /// The store of the cabling choices (the document hands it out); null for
  /// an auto-connector that keeps none.
  virtual CAutoConnectPreferences* GetPreferencesDlg() { return nullptr; }
};
