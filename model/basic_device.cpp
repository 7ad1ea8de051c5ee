/*
 * Keeps a device's connectors, the ports of its connections and its associated cables, and answers
 * questions of cabling and power load from them. The constructor builds the connectors from the
 * catalog rows; their order fixes each index_, and the device's ports in the shared CPortGraph are
 * sorted by it. PortAdded, PortRemoved and PortRowChanged update that port list, so that lookups
 * can walk the ports instead of the connectors. The graph node is made when first needed and
 * released in the destructor after the connections are deleted. Power load is worked out from the
 * redundancy type and the input connectors, candidates for new cables from free connectors and
 * free cable ends.
 */
#include "model/basic_device.h"

#include <algorithm>
#include <array>

#include "catalog/database.h"
#include "catalog/partial_match.h"
#include "catalog/tcomponent.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "foundation/log_file.h"
#include "model/connection.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace {

// The connector kinds whose connections make a device count as connected.
constexpr std::array<std::string_view, 6> kConnectionKinds = {"POWER", "CONSOLE", "NETWORK",
                                                             "STORAGE", "FC", "RIO"};

constexpr std::string_view kPowerIn = "POWER_IN";
constexpr std::string_view kPrimaryInput = "PRIMARY_POWER_CONNECTOR";
constexpr std::string_view kRedundantInput = "REDUNDANT_POWER_CONNECTOR";

// True when `wider` carries every type name of `connector`.
bool CarriesAllTypes(const CDeviceConnector& wider, const CDeviceConnector& connector) {
  // An empty type list passes, as there is nothing that wider could lack.
  for (const std::string& type : connector.GetTypeList()) {
    if (!wider.IsOfType(type)) return false;
  }
  return true;
}

}  // namespace

CBasicDevice::CBasicDevice(const CTBasicDevice& data, const CTComponent& component)
    : data_(data), component_(component) {
  for (const CTConnector* row : data.GetConnectors()) {
    if (row == nullptr) continue;
    connectors_.push_back(std::make_unique<CDeviceConnector>(*row, &component));
    connectors_.back()->device_ = this;
    // Set after the push, so it is the position in connectors_ and a null row leaves no gap;
    // PortAdded sorts by it.
    connectors_.back()->index_ = connectors_.size() - 1;
  }
  associated_.assign(data.GetAssociatedItems().begin(), data.GetAssociatedItems().end());
}

CBasicDevice::~CBasicDevice() {
  try {
    // Done in the body, while connectors_ still exists, and before the node is released, since the
    // port list is read on the way.
    DeleteConnections();
  } catch (...) {
    // A destructor must not throw; what could not be taken apart stays.
  }
  if (node_ != CPortGraph::kNoNode) CPortGraph::Instance().Release(node_);
}

std::uint32_t CBasicDevice::GetPortNode() const {
  if (node_ == CPortGraph::kNoNode) {
    // The board flag is taken from the owner as it is now, and is false without one. Later changes
    // come through SetHoldsBoards.
    node_ = CPortGraph::Instance().Make(owner_, owner_ != nullptr && owner_->GetBoardComponentCount() != 0);
    if (owner_ != nullptr) owner_->NotePortNode();
  }
  return node_;
}

void CBasicDevice::SetOwner(IComponent* owner) {
  owner_ = owner;
  // Whichever comes second, the owner or the node, triggers the note: here when the node was made
  // first, otherwise in GetPortNode.
  if (owner_ != nullptr && node_ != CPortGraph::kNoNode) owner_->NotePortNode();
}

void CBasicDevice::SetHoldsBoards(bool holdsBoards) {
  // Without a node there is nothing to update, as GetPortNode asks the owner for its board count
  // when it makes one.
  if (node_ != CPortGraph::kNoNode) CPortGraph::Instance().SetHoldsBoards(node_, holdsBoards);
}

// --- Connectors -------------------------------------------------------------------

void CBasicDevice::GetConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type) const {
  // Matches are appended and out is not cleared. A caller can gather several types this way, but a
  // connector carrying two of them is then listed twice.
  for (const auto& connector : connectors_) {
    if (connector->IsOfType(type)) out.push_back(connector.get());
  }
}

void CBasicDevice::GetFreeConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type) const {
  for (const auto& connector : connectors_) {
    if (connector->IsOfType(type) && !connector->IsConnected()) out.push_back(connector.get());
  }
}

void CBasicDevice::GetConnectedConnectorsOfType(std::vector<CDeviceConnector*>& out,
                                                std::string_view type) const {
  const CDeviceConnector* last = nullptr;
  for (const SConnectionPort& port : GetConnectionPorts()) {
    // A connector's connections are side by side: it is listed at its first.
    if (port.connector == last) continue;
    last = port.connector;
    // The type is read from the row held in the port, so PortRowChanged must run whenever a
    // connector changes its row.
    if (port.row->IsOfType(type)) out.push_back(port.connector);
  }
}

int CBasicDevice::CountConnectors(std::string_view type) const {
  return static_cast<int>(std::count_if(connectors_.begin(), connectors_.end(),
                                        [type](const auto& c) { return c->IsOfType(type); }));
}

int CBasicDevice::CountFreeConnectors(std::string_view type) const {
  return static_cast<int>(std::count_if(connectors_.begin(), connectors_.end(), [type](const auto& c) {
    return c->IsOfType(type) && !c->IsConnected();
  }));
}

int CBasicDevice::CountUsedConnectors(std::string_view type) const {
  return CountConnectors(type) - CountFreeConnectors(type);
}

bool CBasicDevice::HasConnections() const {
  int used = 0;
  // A connector of two kinds counts twice, which changes nothing, as only zero or not zero
  // matters. A connection at a connector of none of these kinds leaves the result false.
  for (std::string_view kind : kConnectionKinds) used += CountUsedConnectors(kind);
  return used != 0;
}

bool CBasicDevice::Owns(const CDeviceConnector* connector) const {
  // Only addresses are compared, so the pointer is not dereferenced and null gives false.
  return std::any_of(connectors_.begin(), connectors_.end(), [connector](const auto& c) { return c.get() == connector; });
}

CDeviceConnector* CBasicDevice::FindConnector(std::string_view gid) const {
  for (const auto& connector : connectors_) {
    if (connector->GetGid() == gid) return connector.get();
  }
  return nullptr;
}

void CBasicDevice::PortAdded(CDeviceConnector& connector, CConnection* connection) {
  SConnectionPort port{&connector, connector.GetCatalogConnector(), connection};
  std::uint32_t partnerNode = CPortGraph::kNoNode;
  // 3 - end is the opposite end: 2 for end 1, and 1 for end 2. With end 0, or a BOARD_ITEM on the
  // other side, the port is stored without a partner.
  if (const int end = connection->GetEndOf(&connector); end != 0) {
    IComponent* partner = connection->GetComponent(3 - end);
    if (partner != nullptr && !partner->IsA("BOARD_ITEM", false)) {
      port.partner = partner;
      // This makes the partner's node when it has none yet, before the span of ports below is
      // taken.
      partnerNode = partner->GetDevice()->GetPortNode();
    }
  }
  const std::uint32_t node = GetPortNode();
  const std::span<const SConnectionPort> ports = CPortGraph::Instance().Ports(node);
  // After every port of this connector and those before it.
  const auto at =
      std::upper_bound(ports.begin(), ports.end(), connector.index_,
                       [](std::size_t index, const SConnectionPort& p) { return index < p.connector->index_; });
  // With ports at indexes 0, 2, 2, 5 a new one at index 2 goes in at position 3. This keeps a
  // connector's ports side by side, which GetConnectedConnectorsOfType relies on.
  CPortGraph::Instance().Insert(node, static_cast<std::uint32_t>(at - ports.begin()), port, partnerNode);
}

void CBasicDevice::PortRemoved(const CDeviceConnector& connector, const CConnection* connection) {
  const std::span<const SConnectionPort> ports = GetConnectionPorts();
  const auto at = std::find_if(ports.begin(), ports.end(), [&](const SConnectionPort& p) {
    // Both are compared, as one connector may have ports for several connections. When no port
    // matches, the list stays as it is.
    return p.connector == &connector && p.connection == connection;
  });
  if (at != ports.end()) CPortGraph::Instance().Erase(node_, static_cast<std::uint32_t>(at - ports.begin()));
}

void CBasicDevice::PortRowChanged(const CDeviceConnector& connector) {
  CPortGraph& graph = CPortGraph::Instance();
  const std::span<const SConnectionPort> ports = GetConnectionPorts();
  // The loop does not stop at the first match, because each connection of the connector has its
  // own port holding the row.
  for (std::uint32_t i = 0; i < ports.size(); ++i) {
    if (ports[i].connector == &connector) graph.SetRow(node_, i, connector.GetCatalogConnector());
  }
}

void CBasicDevice::DeleteConnections() {
  // Every connection at a connector has its port: a device without ports,
  // as most parts a build takes off the floor are, reads no connector.
  if (GetConnectionPorts().empty()) return;
  for (const auto& connector : connectors_) {
    if (connector->IsConnected()) connector->DeleteConnections();
  }
}

// --- Associated cables and adapters --------------------------------------------------

const CTPlugElement* CBasicDevice::FindCable(std::string_view gid) const {
  for (const auto& [row, item] : associated_) {
    if (row != nullptr && row->GetGid() == gid) return row;
  }
  return nullptr;
}

void CBasicDevice::AdjustAssociatedQuantity(int op, const CTPlugElement* row) {
  for (auto& [cable, item] : associated_) {
    if (cable != row) continue;
    // No lower limit is kept here, so the quantity can fall below zero; GetPartialMatches treats
    // zero and less as used up. Only the first entry for the row changes.
    if (op == kTakeOne) --item.quantity;
    if (op == kReturnOne) ++item.quantity;
    return;
  }
}

int CBasicDevice::GetAssociatedQuantity(const CTPlugElement* row) const {
  for (const auto& [cable, item] : associated_) {
    if (cable == row) return item.quantity;
  }
  return 0;
}

void CBasicDevice::GetPartialMatches(int side, std::string_view key, std::vector<const CChainList*>& out) const {
  if (side != 0 && side != 1) return;
  for (const auto& [cable, item] : associated_) {
    if (item.partialMatches == nullptr || item.quantity <= 0) continue;
    if (const CChainList* chains = item.partialMatches->GetChains(side, key)) out.push_back(chains);
  }
}

// --- Power -----------------------------------------------------------------------------

int CBasicDevice::GetPrimaryInputCount() const {
  // With four POWER_IN connectors, type 1 gives 3 primary and 1 redundant, type 2 gives 2 and 2,
  // and a type outside 1 to 3 gives 4 and 0. Type 3 ignores POWER_IN and counts the two dedicated
  // connector types.
  switch (GetPowerRedundancyType()) {
    case 1: return std::max(0, CountConnectors(kPowerIn) - 1);
    case 2: return CountConnectors(kPowerIn) / 2;
    case 3: return CountConnectors(kPrimaryInput);
    default: return CountConnectors(kPowerIn);
  }
}

int CBasicDevice::GetRedundantInputCount() const {
  // Type 1 sets one input aside, if there is one. Type 2 divides as integers, so five inputs give
  // 2 here and 2 primaries.
  switch (GetPowerRedundancyType()) {
    case 1: return std::min(1, CountConnectors(kPowerIn));
    case 2: return CountConnectors(kPowerIn) / 2;
    case 3: return CountConnectors(kRedundantInput);
    default: return 0;
  }
}

float CBasicDevice::GetLoad(int mode, const std::vector<CDeviceConnector*>& inputs, int voltageType) const {
  const float value = mode == kPowerMode ? GetPower() : GetCurrent(voltageType);
  // A device that draws nothing ends here, before the input count is looked at, so it causes no
  // warning.
  if (value == 0.0f) return 0.0f;
  const int n = GetInputCount();
  if (n <= 0) {
    if (const CDatabase* database = data_.GetDatabase()) {
      if (CLogFile* log = database->GetLog())
        log->Log(CLogFile::kWarning, "CBasicDevice::GetLoad input count %d of %s is not positive; load 0",
                 n, component_.GetValue("gid"));
    }
    return 0.0f;
  }
  // Each input carries an equal part: 600 over an input count of 3 is 200, so two inputs in the
  // list load 400.
  const float share = value / static_cast<float>(n);
  float load = 0.0f;
  if (GetPowerRedundancyType() == 3) {
    std::vector<CDeviceConnector*> primaries;
    std::vector<CDeviceConnector*> redundants;
    for (CDeviceConnector* input : inputs) {
      if (input == nullptr) continue;
      if (input->IsOfType(kPrimaryInput)) primaries.push_back(input);
      if (input->IsOfType(kRedundantInput)) redundants.push_back(input);
    }
    // Primaries count in full. With a value of 600 and a count of 2, a primary and its redundant
    // partner load 300 while AllToSamePartner holds for them, and 600 when both are connected and
    // it does not.
    load = share * static_cast<float>(primaries.size());
    for (const CDeviceConnector* primary : primaries) {
      // The primary's row names its redundant partner by gid. A redundant input that no primary in
      // the list names is kept and counts in full.
      const std::string partnerGid = primary->GetCatalogConnector()->GetValue("rcntgid");
      // A redundant input carries nothing while its primary partner feeds
      // the device alone: unconnected on either side, or both to one source.
      std::erase_if(redundants, [&](const CDeviceConnector* redundant) {
        if (redundant->GetGid() != partnerGid) return false;
        if (!primary->IsConnected() || !redundant->IsConnected()) return true;
        return AllToSamePartner({primary, redundant});
      });
    }
    load += share * static_cast<float>(redundants.size());
  } else {
    const auto count = std::count_if(inputs.begin(), inputs.end(), [](const auto* c) { return c != nullptr; });
    load = share * static_cast<float>(count);
  }
  // The list may hold more inputs than the count, or a connector carrying both types, so the sum
  // is capped at the device's whole value.
  return std::min(load, value);
}

// --- The auto-connector's candidates ----------------------------------------------------

void CBasicDevice::GetConnectorPairs(int end, std::vector<std::unique_ptr<CConnectorPair>>& out,
                                     const std::vector<std::unique_ptr<CConnectorPair>>* chosen,
                                     std::string_view type) const {
  std::vector<const CDeviceConnector*> excluded;
  if (chosen != nullptr) {
    for (const auto& pair : *chosen) {
      // The first connector of a chosen pair may be null or belong to another device, hence the
      // tests in the twin check below.
      if (pair != nullptr) excluded.push_back(pair->GetFirst());
    }
  }
  const auto isExcluded = [&](const CDeviceConnector* c) {
    return std::find(excluded.begin(), excluded.end(), c) != excluded.end();
  };
  for (const auto& owned : connectors_) {
    CDeviceConnector* connector = owned.get();
    if (isExcluded(connector) || !connector->IsOfType(type)) continue;
    if (!excluded.empty() && !connector->IsConnected()) {
      // A free connector in the place of a free chosen one of all its types
      // is that one's twin: offering it too would cable the same place twice.
      // Places are this device's own: a connector of the other end's device
      // at the same codes is somewhere else altogether.
      const bool twin = std::any_of(excluded.begin(), excluded.end(), [&](const CDeviceConnector* x) {
        // The chosen connector must be the wider one: chosen with types A and B it hides a
        // candidate with A alone, but chosen with A alone it does not hide a candidate with A and
        // B.
        return x != nullptr && Owns(x) && !x->IsConnected() && CarriesAllTypes(*x, *connector) &&
               x->GetPositionCodes() == connector->GetPositionCodes();
      });
      if (twin) continue;
    }
    if (connector->IsConnected()) {
      // A connected connector is not offered itself; the candidates are the free ends of the
      // cabling already on it.
      connector->CollectFreeCableEnds(end, runtimeId_, out);
    } else {
      out.push_back(std::make_unique<CConnectorPair>(connector));
    }
  }
}

// --- Turning ------------------------------------------------------------------------------

void CBasicDevice::SetBase(int code, float heightBefore) {
  // Code 0 restores the positions and ignores the height. For other codes the caller must pass the
  // height from before the turn, as Rotate receives it unchanged.
  if (code == 0) {
    ResetConnectors();
    return;
  }
  for (const auto& connector : connectors_) connector->Rotate(code, heightBefore);
}

void CBasicDevice::ResetConnectors() {
  for (const auto& connector : connectors_) connector->ResetPosition();
}
