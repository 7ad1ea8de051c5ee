// A connection record: everything needed to make one connection. The
// auto-connector makes one per candidate route, the file readers one per
// stored connection, and the configuration snapshots a live connection into
// one to check its cable lengths; the configuration turns a record into a
// connection (CConnectionList::AddConnection), which takes its end segments.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CCableSegment;
class CConnection;
class CConnectionChain;
class CConnectorPair;
class CDeviceConnector;
class CTConnector;
class CTPartialMatch;
class CTPlugElement;
class IComponent;

class CConnectionInfo {
 public:
  /// Cable source id -1, empty type, no ends, no cables.
  CConnectionInfo();
  /// The record of a candidate route between two components: the ends and
  /// plug-in points of the candidate's pairs, the cable connector rows
  /// (GetCandidateCableConnectorRow), the candidate's cable row and cable
  /// source id, copies of the pairs' segments (end 2's turned toward end 2)
  /// and one cable to make per item of the route.
  CConnectionInfo(const std::string& connectionType, const CConnectionChain& candidate);
  /// Frees the end records, the segments still held and the cables to make.
  virtual ~CConnectionInfo();
  CConnectionInfo(const CConnectionInfo&) = delete;
  CConnectionInfo& operator=(const CConnectionInfo&) = delete;

  /// The cable connector row at an end of a candidate: the row of the first
  /// segment's connector at that end when the end's pair has segments, else
  /// the first item's end-1 row (end 1) or the last item's end-2 row (end 2);
  /// null when the candidate has neither, or for any other end.
  static const CTConnector* GetCandidateCableConnectorRow(int end, const CConnectionChain& candidate);

  const std::string& GetConnectionType() const { return type_; }
  void SetConnectionType(const std::string& type) { type_ = type; }
  /// The cable source id: the run-time id of the end component whose
  /// associated cable the connection takes ("CABLE_TAKEN_FROM"); -1 for none.
  int GetId() const { return cableSourceId_; }
  void SetId(int id) { cableSourceId_ = id; }
  /// The main cable row: the cable shown for the connection; null for none.
  const CTPlugElement* GetCableRow() const { return cableRow_; }
  void SetCableRow(const CTPlugElement* row) { cableRow_ = row; }

  // Per-end accessors: ends 1 and 2; any other end reads null and changes
  // nothing.
  IComponent* GetEndComponent(int end) const;
  void SetEndComponent(int end, IComponent* component);
  /// The device connector at the end.
  CDeviceConnector* GetEndConnector(int end) const;
  /// Makes a new end record holding only the connector.
  void SetEndConnector(int end, CDeviceConnector* connector);
  /// The connector a new cable plugs into at the end: a free device connector
  /// or a free connector at the end of cables already placed.
  CDeviceConnector* GetPlugInConnector(int end) const;
  /// The catalog row of the end's device connector.
  const CTConnector* GetEndConnectorRow(int end) const;
  const CTConnector* GetCableConnectorRow(int end) const;
  void SetCableConnectorRow(int end, const CTConnector* row);
  /// The placed cables at the end (end 1's run from end 1, end 2's toward
  /// end 2); an empty list for any other end.
  const std::vector<std::unique_ptr<CCableSegment>>& GetCableSegments(int end) const;
  /// Appends the segment to the end's list; the record owns it.
  void AddCableSegment(int end, std::unique_ptr<CCableSegment> segment);
  /// Hands the end's segments to the caller; the record keeps none.
  std::vector<std::unique_ptr<CCableSegment>> TakeCableSegments(int end);
  /// The cables still to make, from end 1 to end 2.
  const std::vector<std::unique_ptr<CTPartialMatch>>& GetMiddle() const { return middle_; }
  void AddMiddle(std::unique_ptr<CTPartialMatch> match);

  /// Metres: "cbllen" of every cable of the end-1 segments, the cables to
  /// make and the end-2 segments.
  float GetTotalCableLength() const;
  /// A snapshot of a live connection: its ends, its device and cable
  /// connector rows, its main cable row, type, cable source id and a copy of
  /// every segment (sharing the cables) in the end-1 list.
  void SetFromConnection(const CConnection& connection);

 private:
  void Reset();

  int cableSourceId_ = -1;
  std::string type_;
  std::vector<std::unique_ptr<CCableSegment>> end1Segments_;
  std::vector<std::unique_ptr<CCableSegment>> end2Segments_;
  std::unique_ptr<CConnectorPair> end1_;
  std::unique_ptr<CConnectorPair> end2_;
  std::vector<std::unique_ptr<CTPartialMatch>> middle_;
  const CTConnector* end1CableRow_ = nullptr;
  const CTConnector* end2CableRow_ = nullptr;
  const CTPlugElement* cableRow_ = nullptr;
  IComponent* end1Component_ = nullptr;
  IComponent* end2Component_ = nullptr;
};
