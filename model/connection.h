// One made connection between two connectors of placed components, carried
// by a chain of placed cables and adapters. The configuration's connection
// list owns every connection, makes them from connection records and frees
// them; each connector the connection uses (its two device connectors and
// both connectors of every cable segment) lists it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/plug_element.h"

class CBasicDevice;
class CCableSegment;
class CConnectionInfo;
class CConnectionList;
class CConnectorPair;
class CDeviceConnector;
class CTPlugElement;
class IComponent;

class CConnection {
 public:
  /// A connection of `owner`'s list: cable source id -1, type
  /// "UNDEFINED_CONNECTION", no ends, no cables.
  explicit CConnection(CConnectionList& owner);
  virtual ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  // --- Accessors (ends 1 and 2; any other end answers null) ------------------

  IComponent* GetComponent(int end) const;
  CDeviceConnector* GetConnector(int end) const;
  /// The connector of the first cable (end 1) or of the last (end 2).
  CDeviceConnector* GetCableConnector(int end) const;
  /// The cables of the chain, from end 1 to end 2.
  const std::vector<std::unique_ptr<CCableSegment>>& GetCableSegments() const { return segments_; }
  /// The cable or adapter shown for the connection; null when none.
  IPlugElement* GetCable() const { return mainCable_; }
  const std::string& GetType() const { return type_; }
  /// The cable source id: the run-time id of the end component whose
  /// associated cable the connection took; -1 for none.
  int GetId() const { return cableSourceId_; }
  CConnectionList& GetOwner() const { return owner_; }
  /// The other end's component: for an end, the opposite end; otherwise the
  /// same for each board component of `component` in order; null when none.
  IComponent* GetPartner(const IComponent* component) const;
  /// True when a segment holds the cable.
  bool UsesCable(const IPlugElement* cable) const;
  /// For every segment holding the cable: what precedes it (the previous
  /// segment's cable, or the end-1 component) and what follows it (the next
  /// segment's cable, or the end-2 component).
  void GetCableNeighbours(const IPlugElement* cable, std::vector<CChainNeighbour>& out) const;
  /// The end at the component with `runtimeId` (1 or 2; 0 when neither);
  /// when both ends are one component, the end whose device connector is
  /// `connector`.
  int GetEndAt(int runtimeId, const CDeviceConnector* connector) const;
  /// The end (1 or 2) whose device connector is `connector`; 0 when it is at
  /// neither end.
  int GetEndOf(const CDeviceConnector* connector) const;

  // --- Life cycle (the connection list calls these) --------------------------

  /// Type and ends from the record; the record's end-1 segments, a new cable
  /// per cable to make and its end-2 segments become the chain (the record
  /// loses its segments); the associated cable taken from the source end;
  /// registered at every connector it uses. False, with nothing changed,
  /// when a cable to make cannot be made (no model factory, or the cable has
  /// not the connectors the record names); a catalog value of the wrong type
  /// throws CTXmlException, also with nothing changed.
  bool InitFromRecord(CConnectionInfo& record);
  /// The same for a merged connection, which takes no associated cable.
  bool InitFromMergedRecord(CConnectionInfo& record);
  /// Takes the connection out of the model: the connections chained with it
  /// on its chaining cable are removed and freed, then its own cables are let
  /// go, its associated cable returned and its connectors cleared. It stays
  /// in the list until the list frees it.
  void Disconnect();
  /// Disconnect without the chained connections.
  void RemoveFromModel();

  // --- Chaining cables -----------------------------------------------------

  /// The first segment whose cable is a chaining one ("autcon", and one side
  /// with more connectors than the other); null when none.
  const CCableSegment* FindChainingSegment() const;
  /// 1 or 2 when `connector` is that connector of the segment, else 0.
  static int WhichSegmentEnd(const CCableSegment& segment, const CDeviceConnector* connector);
  /// True when a segment has the connector as its connector 1 or 2.
  bool HasSegmentEnd(const CDeviceConnector* connector) const;
  /// The segment holding the cable; null when none.
  const CCableSegment* FindSegmentOfCable(const IPlugElement* cable) const;
  /// The records of the connections that join this one, just made, with the
  /// other connections on its chaining cable: when the cable's single-side
  /// connector is an end of the chaining segment and more than one connector
  /// of the multi side is connected, one record per other connected
  /// multi-side connector, joining this connection's end on the single side
  /// with that connector's first connection's end on its side.
  std::vector<std::unique_ptr<CConnectionInfo>> BuildMergedRecords() const;

  // --- Free cable ends -------------------------------------------------------

  /// For `connector` (a device connector of the component with `runtimeId`
  /// that has this connection): walks the segments from that end up to the
  /// main cable (past it when it is a main adapter) and appends a pair for
  /// every free connector of a cable passed, with the segments from the
  /// device to it, turned for a new connection that has the device at
  /// `newEnd` (the device-side connector of each is its connector `newEnd`).
  void CollectFreeCableEnds(int newEnd, int runtimeId, CDeviceConnector* connector,
                            std::vector<std::unique_ptr<CConnectorPair>>& out) const;
  /// Walks the segments from end 1 up to and including the main cable (all
  /// of them without one) and appends every connector of a cable passed that
  /// has no connection, each once.
  void CollectFreeCableConnectors(std::vector<CDeviceConnector*>& out) const;

 private:
  bool Init(CConnectionInfo& record, bool takeAssociatedCable);
  void AppendSegment(std::unique_ptr<CCableSegment> segment, const std::string& mainGid);
  // The device of the end component that lent the cable; null for none.
  CBasicDevice* SourceDevice() const;
  void ReturnAssociatedCable();
  void DeleteCableSegments();
  void RemoveChainedConnections();
  // The segments between the chaining segment at `index` and this
  // connection's end on `connector`'s side, from that end toward the chaining
  // segment (excluded), turned so that connector 1 faces that end.
  std::vector<std::unique_ptr<CCableSegment>> CopySegmentsToward(std::size_t index,
                                                                 const CDeviceConnector* connector) const;
  std::size_t IndexOf(const CCableSegment* segment) const;

  // The ends first and together: the connection walks read these four of
  // every connection they pass, and nothing else.
  CDeviceConnector* end1Connector_ = nullptr;
  CDeviceConnector* end2Connector_ = nullptr;
  IComponent* end1Component_ = nullptr;
  IComponent* end2Component_ = nullptr;
  int cableSourceId_ = -1;
  std::string type_ = "UNDEFINED_CONNECTION";
  CConnectionList& owner_;
  CDeviceConnector* end1CableConnector_ = nullptr;
  CDeviceConnector* end2CableConnector_ = nullptr;
  std::vector<std::unique_ptr<CCableSegment>> segments_;
  IPlugElement* mainCable_ = nullptr;
  // The associated cable row the connection took from its source end, so
  // that exactly that row's count is given back.
  const CTPlugElement* takenCableRow_ = nullptr;
};

/// True when every connector after the first leads, over one of its
/// connections, to a partner (the end component that does not carry the
/// connector) already met: the power inputs of a device that all go to one
/// source. True for an empty list; a single connector needs a connection.
bool AllToSamePartner(const std::vector<const CDeviceConnector*>& connectors);
