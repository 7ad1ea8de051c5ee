// The connections of one configuration, owned in the order they were made,
// with the operations that make, query and remove them. The configuration
// embeds one list and answers its connection operations through it; the
// engines that propose connections and judge cable lengths are handed in by
// the caller, so the list works the same with the real ones and with doubles.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CConnection;
class CConnectionInfo;
class CLogFile;
class IAutoConnector;
class ICableFit;
class IComponent;
class IPlugElement;

class CConnectionList {
 public:
  /// `log` (not owned, may be null) receives the refusals.
  explicit CConnectionList(CLogFile* log = nullptr);
  /// Disconnects and frees every connection, head first.
  virtual ~CConnectionList();
  CConnectionList(const CConnectionList&) = delete;
  CConnectionList& operator=(const CConnectionList&) = delete;

  void SetLog(CLogFile* log) { log_ = log; }

  // --- The list --------------------------------------------------------------

  /// Every connection, in the order it was made.
  const std::list<std::unique_ptr<CConnection>>& GetConnections() const { return connections_; }
  std::size_t GetCount() const { return connections_.size(); }
  /// True when the connection is (still) in the list.
  bool Contains(const CConnection* connection) const;

  // --- Making connections ----------------------------------------------------

  /// Makes a connection from the record (which loses its segments) and
  /// appends it; with `merge`, also the connections that join it with the
  /// others on its chaining cable. 0; status::kNoConnectionCandidate (logged, nothing made)
  /// for a record that cannot be made: an end without component or connector,
  /// no cable, a cable row without the connectors the record names, a plug-in
  /// connector that is taken, or one connector at both ends. A record without
  /// cables to make and without `merge` (a stored connection, as the file
  /// readers make it) may plug into connectors of the cables it shares.
  int AddConnection(CConnectionInfo& record, bool merge);
  /// Asks `finder` for candidate records between the two components and
  /// makes the best: non-zero "cbltyp" first, then by ascending total cable
  /// length, equals in the finder's order; a candidate that cannot be made
  /// gives way to the next. 0 when connected, status::kNoConnectionCandidate when no
  /// candidate could be made. Every candidate is freed.
  int ConnectComponents(IAutoConnector& finder, const std::vector<std::string>& facts, IComponent* first,
                        const std::string& firstType, IComponent* second, const std::string& secondType,
                        bool force);
  /// Appends the candidate records of one kind (150 power, 151 console, 152
  /// FC, 153 RIO, 154 storage, 155 network) for the component; the caller
  /// owns them.
  void FindPossibleConnections(IAutoConnector& finder, IComponent* component, int kind,
                               std::vector<std::unique_ptr<CConnectionInfo>>& out) const;

  // --- Removing connections --------------------------------------------------

  /// Disconnects the connection (and those chained with it) and frees it;
  /// nothing for a connection not in the list.
  void DeleteConnection(CConnection* connection);
  /// Frees a connection that is already out of the model; nothing for one
  /// not in the list.
  void Free(CConnection* connection);
  /// Deletes every connection at the component's connected connectors of
  /// the type (its own connectors, not its boards').
  void DisconnectConnectors(IComponent* component, const std::string& connectorType);
  /// Deletes every connection whose cables no longer fit (each judged on a
  /// snapshot, only while it is still in the list); status::kCablesNoLongerFit
  /// when one was deleted, else 0.
  int RemoveUnfitConnections(const ICableFit& fit);
  /// Disconnects and frees every connection, head first.
  void DeleteAll();

  // --- Queries (each appends to `out`, in list order) --------------------------

  /// The connections whose end `end` (1 or 2) is the component or one of its
  /// descendants, each once.
  void GetConnectionsOfComponent(const IComponent* component, int end, std::vector<CConnection*>& out) const;
  /// The connections whose type text is `type`.
  void GetConnectionsOfType(const std::string& type, std::vector<CConnection*>& out) const;
  /// The connections whose two ends both lie in {a, b}; with `byHost` the
  /// ends are first replaced by their host components.
  void GetConnectionsBetween(const IComponent* a, const IComponent* b, std::vector<CConnection*>& out,
                             bool byHost) const;
  /// The "SMP_CONNECTION" connections with an end at the component.
  void GetSmpConnections(const IComponent* component, std::vector<CConnection*>& out) const;
  /// True when the component or a descendant (external mask 3, internal
  /// mask 29) has an "SMP_CONNECTION".
  bool HasSmpConnections(const IComponent* component) const;
  /// The connections that hold the cable.
  void GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const;

 private:
  bool CanMake(const CConnectionInfo& record, bool merge) const;
  void Refuse(const char* reason) const;
  bool IsDuplicate(const CConnectionInfo& record, const IPlugElement* cable) const;

  // Connections are freed from anywhere in the list (a disconnect takes the
  // chained ones with it), so each is found through an index.
  std::list<std::unique_ptr<CConnection>> connections_;
  std::unordered_map<const CConnection*, std::list<std::unique_ptr<CConnection>>::iterator> index_;
  CLogFile* log_;
};
