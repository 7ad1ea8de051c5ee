/*
 * Gives a catalog cable row its placed form: the constructor builds the connectors, sets the
 * status and type names and registers the cable last, and the destructor undoes this. The catalog
 * getters read through to the row on each call, while type names and status text are copies taken
 * when they were set. Questions about neighbours go from the connectors to the connections they
 * hold, and from there to whatever lies beside this cable.
 */
#include "model/plug_element.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "catalog/database.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "foundation/services.h"
#include "model/connection.h"
#include "model/connection_list.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "model/plug_element_registry.h"

namespace {

// The status codes with the message key of their text and the program's own
// English text for a document without message texts.
struct SStatusText {
  int status;
  std::string_view key;
  std::string_view text;
};
constexpr std::array<SStatusText, 3> kStatusTexts = {{
    {IPlugElement::kStatusNew, "INF_MSG_CABLE_STATUS_NEW", "New"},
    {IPlugElement::kStatusExisting, "INF_MSG_CABLE_STATUS_EXISTING", "Existing"},
    {IPlugElement::kStatusInstalled, "INF_MSG_CABLE_STATUS_INSTALLED", "Installed"},
}};

// The document's text wins; the English one serves when the row, database or document is null or
// the lookup returns false. Code 9102 without a row gives "Existing", and 9104 matches no entry
// and gives an empty text.
std::string StatusText(int status, const CTPlugElement* row) {
  for (const SStatusText& entry : kStatusTexts) {
    if (entry.status != status) continue;
    IDocServices* document =
        row != nullptr && row->GetDatabase() != nullptr ? row->GetDatabase()->GetDocServices() : nullptr;
    std::string text;
    if (document != nullptr && document->GetMessageText(std::string(entry.key), text)) return text;
    return std::string(entry.text);
  }
  return {};
}

// An empty side has nothing free, so a cable lacking connectors on one side fails
// HasFreeConnectorOnBothSides.
bool AnyFree(const std::vector<std::unique_ptr<CDeviceConnector>>& side) {
  return std::any_of(side.begin(), side.end(), [](const auto& c) { return !c->IsConnected(); });
}

}  // namespace

IPlugElement::IPlugElement(const CTPlugElement& row) : row_(&row) {
  for (const CTConnector* connector : row.GetConnectorsFrom()) {
    if (connector != nullptr) from_.push_back(std::make_unique<CDeviceConnector>(*connector, nullptr));
  }
  for (const CTConnector* connector : row.GetConnectorsTo()) {
    if (connector != nullptr) to_.push_back(std::make_unique<CDeviceConnector>(*connector, nullptr));
  }
  // Needs row_, already set by the initializer list, because the text is looked up through the
  // row's database.
  SetStatus(kStatusNew);
  typeNames_ = row.GetTypeNames();
  // Only a cable that is whole is registered: a catalog value of the wrong
  // type above throws, and nothing is left in the registry then.
  RegisterPlugElementRuntimeId(this);
}

// With row_ null the status text is the English "New". The id stays -1, which keeps the destructor
// from unregistering.
IPlugElement::IPlugElement() { SetStatus(kStatusNew); }

IPlugElement::~IPlugElement() {
  from_.clear();
  to_.clear();
  if (runtimeId_ != -1) UnregisterPlugElementRuntimeId(this, runtimeId_);
}

// Passes the old id along so that it can be given back; the new one reaches runtimeId_ through
// StoreRuntimeId.
void IPlugElement::SetRuntimeId(int id) { PlugElementRegistry::Assign(this, runtimeId_, id); }

// --- Catalog values ------------------------------------------------------------------

std::string IPlugElement::GetDescription() const { return row_ != nullptr ? row_->GetDescription() : std::string(); }
std::string IPlugElement::GetName() const { return row_ != nullptr ? row_->GetName() : std::string(); }
std::string IPlugElement::GetOptionPartNumber() const {
  return row_ != nullptr ? row_->GetOptionPartNumber() : std::string();
}
std::string IPlugElement::GetCablePartNumber() const {
  return row_ != nullptr ? row_->GetCablePartNumber() : std::string();
}
std::string IPlugElement::GetGid() const { return row_ != nullptr ? row_->GetGid() : std::string(); }
float IPlugElement::GetCableLength() const { return row_ != nullptr ? row_->GetCableLength() : 0.0f; }
bool IPlugElement::IsChaining() const { return row_ != nullptr && row_->IsAutoConnect(); }

// The text is fixed at this moment: if the document's messages change later, it stays as it is
// until the next SetStatus.
void IPlugElement::SetStatus(int status) {
  status_ = status;
  statusText_ = StatusText(status, row_);
}

// --- Connectors ------------------------------------------------------------------------

CDeviceConnector* IPlugElement::FindConnector(std::string_view gid) const {
  for (const auto* side : {&from_, &to_}) {
    for (const auto& connector : *side) {
      if (connector->GetGid() == gid) return connector.get();
    }
  }
  return nullptr;
}

bool IPlugElement::IsOfType(std::string_view type) const {
  return std::find(typeNames_.begin(), typeNames_.end(), type) != typeNames_.end();
}

bool IPlugElement::HasFreeConnectorOnBothSides() const { return AnyFree(from_) && AnyFree(to_); }

// The named connector is reported even when it is connected; only the others are filtered. With A
// free and B connected on the "from" side and C connected on the "to" side, naming B appends B to
// `named` and A to `free`.
void IPlugElement::SplitConnectorsAt(std::string_view gid, std::vector<CDeviceConnector*>& free,
                                     std::vector<CDeviceConnector*>& named) const {
  CDeviceConnector* found = FindConnector(gid);
  if (found == nullptr) return;
  named.push_back(found);
  for (const auto* side : {&from_, &to_}) {
    for (const auto& connector : *side) {
      if (connector.get() != found && !connector->IsConnected()) free.push_back(connector.get());
    }
  }
}

// --- Neighbours and texts ------------------------------------------------------------------

void IPlugElement::CollectNeighbours(std::vector<CChainNeighbour>& out) const {
  // Several connectors of the cable can hold the same connection; without this list its neighbours
  // would be appended once per connector.
  std::vector<const CConnection*> seen;
  for (const auto* side : {&from_, &to_}) {
    for (const auto& connector : *side) {
      for (const CConnection* connection : connector->GetConnections()) {
        if (std::find(seen.begin(), seen.end(), connection) != seen.end()) continue;
        seen.push_back(connection);
        connection->GetCableNeighbours(this, out);
      }
    }
  }
}

std::string IPlugElement::GetUsageText(const CConnectionList& connections) const {
  std::vector<CConnection*> using_;
  connections.GetConnectionsUsingCable(this, using_);
  std::string text;
  for (const CConnection* connection : using_) {
    if (!text.empty()) text += ", ";
    const IComponent* from = connection->GetComponent(1);
    const IComponent* to = connection->GetComponent(2);
    // A null end leaves its place blank, as in "From R1 To ", so the pattern stays the same for
    // each connection.
    text += "From " + (from != nullptr ? from->GetLocation() : std::string()) + " To " +
            (to != nullptr ? to->GetLocation() : std::string());
  }
  return text;
}

// With four "from" connectors and one "to" connector, the "to" side is single. With two on each
// side it is "to" as well, so `single` can hold more than one entry. The pointers stay owned by
// the cable.
SCableSides SplitCableConnectors(const IPlugElement& cable) {
  SCableSides sides;
  const auto& from = cable.GetFromConnectors();
  const auto& to = cable.GetToConnectors();
  const bool fromIsSingle = from.size() == 1;
  for (const auto& connector : fromIsSingle ? from : to) sides.single.push_back(connector.get());
  for (const auto& connector : fromIsSingle ? to : from) sides.multi.push_back(connector.get());
  return sides;
}
