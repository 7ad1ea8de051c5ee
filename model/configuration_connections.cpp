// The configuration's connection operations: each goes to its connection
// list, with the configuration's auto-connector and cable-length calculator
// where one decides.
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/connection_info.h"
#include "model/iauto_connector.h"

// Uses neither the auto-connector nor the length calculator, so it also works in a configuration
// built without engines.
int CConfiguration::AddConnection(CConnectionInfo& record, bool merge) {
  return connections_.AddConnection(record, merge);
}

int CConfiguration::ConnectComponents(const std::vector<std::string>& facts, IComponent* first,
                                      const std::string& firstType, IComponent* second,
                                      const std::string& secondType, bool force) {
  // Must come before the dereference below. The caller gets the same 0x10000005 as for a pair
  // without a usable candidate, so the result alone does not tell the two cases apart.
  if (autoConnector_ == nullptr) return status::kNoConnectionCandidate;
  return connections_.ConnectComponents(*autoConnector_, facts, first, firstType, second, secondType, force);
}

void CConfiguration::FindPossibleConnections(IComponent* component, int kind,
                                             std::vector<std::unique_ptr<CConnectionInfo>>& out) {
  // Without an auto-connector, out keeps whatever it held on entry.
  if (autoConnector_ != nullptr) connections_.FindPossibleConnections(*autoConnector_, component, kind, out);
}

// The list owns its connections through unique_ptr, so a raw pointer to this one that was
// collected earlier by a query must not be used afterwards.
void CConfiguration::DeleteConnection(CConnection* connection) { connections_.DeleteConnection(connection); }

void CConfiguration::DisconnectConnectors(IComponent* component, const std::string& connectorType) {
  connections_.DisconnectConnectors(component, connectorType);
}

int CConfiguration::RemoveUnfitConnections() {
  // Without a calculator no cable is checked, so 0 means that nothing was deleted, not that every
  // cable fits.
  if (cableLengthCalc_ == nullptr) return 0;
  return connections_.RemoveUnfitConnections(*cableLengthCalc_);
}

// One call looks at one end only: a caller that wants both asks with 1 and then with 2.
void CConfiguration::GetConnectionsOfComponent(const IComponent* component, int end,
                                               std::vector<CConnection*>& out) const {
  connections_.GetConnectionsOfComponent(component, end, out);
}

void CConfiguration::GetConnectionsOfType(const std::string& type, std::vector<CConnection*>& out) const {
  connections_.GetConnectionsOfType(type, out);
}

void CConfiguration::GetConnectionsBetween(const IComponent* a, const IComponent* b,
                                           std::vector<CConnection*>& out, bool byHost) const {
  connections_.GetConnectionsBetween(a, b, out, byHost);
}

// The pointers put in out are borrowed; ownership stays with the connection list.
void CConfiguration::GetSmpConnections(const IComponent* component, std::vector<CConnection*>& out) const {
  connections_.GetSmpConnections(component, out);
}

bool CConfiguration::HasSmpConnections(const IComponent* component) const {
  return connections_.HasSmpConnections(component);
}
