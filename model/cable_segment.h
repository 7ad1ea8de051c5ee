// One placed cable inside a connection chain, with the cable's connectors
// that face end 1 and end 2 of the connection. Segments share their cable:
// copies (in connection records, in connector pairs, in a merged connection)
// hold the same cable, which lives as long as some segment holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CConnection;
class CConnectorPair;
class CDeviceConnector;
class CTConnector;
class CTPartialMatch;
class IPlugElement;

class CCableSegment {
 public:
  /// No cable and no connectors.
  CCableSegment() = default;
  /// A new cable of the match's cable row, with the connectors whose "gid"
  /// is that of the match's end-1 and end-2 rows (null when the cable has
  /// none). A match without a cable row gives a segment without cable.
  explicit CCableSegment(const CTPartialMatch& match);
  /// Shares the cable; the same connectors.
  CCableSegment(const CCableSegment& other) = default;
  CCableSegment& operator=(const CCableSegment& other) = default;
  virtual ~CCableSegment() = default;

  IPlugElement* GetPlugElement() const { return cable_.get(); }
  const std::shared_ptr<IPlugElement>& GetSharedPlugElement() const { return cable_; }
  void SetPlugElement(std::shared_ptr<IPlugElement> cable) { cable_ = std::move(cable); }
  /// The cable's connector toward end 1 or 2; null for any other end.
  CDeviceConnector* GetConnector(int end) const;
  /// Sets the connector toward end 1 or 2; other ends change nothing.
  void SetConnector(int end, CDeviceConnector* connector);
  bool HoldsCable(const IPlugElement* cable) const { return cable != nullptr && cable_.get() == cable; }
  /// The first connector of the cable, "from" side before "to" side, whose
  /// catalog "gid" is the row's; null when none (or without cable or row).
  CDeviceConnector* FindCableConnector(const CTConnector* row) const;

  /// Adds the connection to connector 1's and then connector 2's lists.
  void RegisterConnection(CConnection* connection) const;
  /// Removes the connection from both connectors' lists.
  void UnregisterConnection(const CConnection* connection) const;
  /// The cable's connection type text; nothing without cable.
  void SetCableConnectionType(const std::string& type) const;
  /// Takes the connection off both connectors, clears them and lets go of
  /// the cable (freed when no other segment holds it).
  void Detach(const CConnection* connection);
  /// Swaps the two connectors (the segment seen from the other end).
  void TurnRound();

  /// For the connector at `end` (the one facing the device), appends a pair
  /// per other free connector of the cable: that free connector, `device`,
  /// and a copy of `walked` whose last segment (this one) is replaced by one
  /// that keeps the device-side connector and ends at the free connector
  /// (for end 1 the device side is connector 1, for end 2 connector 2).
  void CollectFreeEnds(int end, CDeviceConnector* device,
                       const std::vector<std::unique_ptr<CCableSegment>>& walked,
                       std::vector<std::unique_ptr<CConnectorPair>>& out) const;

 private:
  std::shared_ptr<IPlugElement> cable_;
  CDeviceConnector* connector1_ = nullptr;
  CDeviceConnector* connector2_ = nullptr;
};
