// One connector of a placed device, or one end of a placed cable: its catalog
// connector row, its place on the component (codes and millimetres, turned
// with the component's base code), its type names and the connections that
// use it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/tconnector.h"

class CBasicDevice;
class CConnection;
class CConnectorPair;
class CTComponent;

class CDeviceConnector {
 public:
  /// A connector of `row` on a component of `component` (both must outlive
  /// it; `component` may be null for a cable end): no connections, base code
  /// 0, the row's position codes, and positions from the component row's
  /// sizes (0 without one).
  CDeviceConnector(const CTConnector& row, const CTComponent* component);
  virtual ~CDeviceConnector() = default;
  CDeviceConnector(const CDeviceConnector&) = delete;
  CDeviceConnector& operator=(const CDeviceConnector&) = delete;

  // --- Connections -----------------------------------------------------------

  /// The connections that use the connector, in the order they were added.
  const std::vector<CConnection*>& GetConnections() const { return connections_; }
  /// Appends the connection; a connection held already is not added again.
  void AddConnection(CConnection* connection);
  /// Removes the connection when it is held.
  void RemoveConnection(const CConnection* connection);
  int GetConnectionCount() const { return static_cast<int>(connections_.size()); }
  /// True when at least one connection uses the connector.
  bool IsConnected() const { return !connections_.empty(); }
  /// Takes every connection at the connector out of the model and frees it
  /// (the configuration that holds it does).
  void DeleteConnections();
  /// Asks each connection for the free cable ends it offers on the side of
  /// the component with `runtimeId`, for a new connection that has this
  /// component at `end` (CConnection::CollectFreeCableEnds).
  void CollectFreeCableEnds(int end, int runtimeId, std::vector<std::unique_ptr<CConnectorPair>>& out);

  // --- Catalog values --------------------------------------------------------

  const CTConnector* GetCatalogConnector() const { return row_; }
  /// Only the catalog row changes; position and connections stay.
  void SetCatalogConnector(const CTConnector& row);
  std::string GetGid() const { return row_->GetGid(); }
  std::string GetLabel() const { return row_->GetLabel(); }           // "cntl"
  std::string GetShortName() const { return row_->GetShortName(); }   // "shortnm"
  std::string GetConnectorName() const { return row_->GetConnectorName(); }  // "cntn"
  std::string GetConnectorType() const { return row_->GetConnectorType(); }  // "cnttyp"
  std::string GetMatchCount() const { return row_->GetMatchCount(); }        // "matchcnt"
  /// The catalog connector's type names: "CONNECTOR", its families, its
  /// connector type. Shared with the row, not copied: connectors are many.
  const std::vector<std::string>& GetTypeList() const { return row_->GetTypeNames(); }
  /// True when a type name equals the text exactly.
  bool IsOfType(std::string_view type) const { return row_->IsOfType(type); }

  // --- Position on the component ---------------------------------------------

  /// Millimetres from the component's own corner.
  float GetPositionW() const { return positionW_; }
  float GetPositionH() const { return positionH_; }
  float GetPositionD() const { return positionD_; }
  /// Height, width and depth codes: 1 edge 0, 2 a quarter, 3 half, 4 three
  /// quarters, 5 the full size.
  const SPositionCodes& GetPositionCodes() const { return codes_; }
  int GetBaseCode() const { return baseCode_; }
  /// Turns the connector with the component by a quarter: W becomes the
  /// component's height (read before it exchanged its sizes) minus H, H
  /// becomes W, the width code is mirrored (1 and 5, 2 and 4 exchange).
  void Rotate(int code, float componentHeight);
  /// Back to the catalog place: positions W and H from the component row (D
  /// stays), base code 0, the catalog's codes.
  void ResetPosition();

 private:
  friend class CBasicDevice;

  SPositionCodes codes_;
  std::vector<CConnection*> connections_;
  const CTConnector* row_;
  int baseCode_ = 0;
  float positionW_ = 0.0f;
  float positionH_ = 0.0f;
  float positionD_ = 0.0f;
  const CTComponent* component_;
  // The device that owns the connector and its place among the device's
  // connectors; null for a cable end. The device keeps a copy of the
  // connections, told of every change here.
  CBasicDevice* device_ = nullptr;
  std::size_t index_ = 0;
};
