// Searches over one configuration that hold no state of their own: host
// components and holders, walks over the connections of a connector type,
// the current that flows through a chain of power connections, absolute
// positions in millimetres, distances, and the position orderings the rule
// language names by keyword. Every search appends to the caller's list and
// never frees what it lists; every walk ends, on cycles and on double links
// too, because it moves only into components (or through connectors) it has
// not used yet.
#pragma once

#include <string_view>
#include <vector>

#include "model/cable_route.h"

class CConfiguration;
class CConnection;
class CDeviceConnector;
class CSimpleData;
class CVisualObject;
class IComponent;
class IPlugElement;

class CConfigurationHelper {
 public:
  /// A helper for the configuration, which must outlive it.
  explicit CConfigurationHelper(CConfiguration& configuration) : configuration_(configuration) {}
  virtual ~CConfigurationHelper() = default;
  CConfigurationHelper(const CConfigurationHelper&) = delete;
  CConfigurationHelper& operator=(const CConfigurationHelper&) = delete;
  CConfiguration& GetConfiguration() const { return configuration_; }

  // --- Look-ups ----------------------------------------------------------------

  /// The object itself, or for a "BOARD_ITEM" its "MOTHER_BOARD" ancestor;
  /// null for null and for a board item without a mother board.
  static CVisualObject* GetHostComponent(CVisualObject* object);
  static IComponent* GetHostComponent(IComponent* component);
  /// The object that directly holds the component, asked of the suite and
  /// then of the floor; null when neither holds it.
  CVisualObject* FindHolder(const IComponent* component) const;
  /// The object that holds the option item, the suite asked first; null when
  /// none does.
  CVisualObject* FindItemHolder(const CSimpleData* item) const;
  /// True when the host of the component holds an option item whose
  /// included-by text is not "VJ" (one the program did not make itself);
  /// false for null, for no item and for "VJ".
  static bool IsImportedItem(const IComponent* component);

  /// Appends every connection of the configuration, in its order, that holds
  /// the cable.
  void GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const;
  /// Appends the cable's single side (its "from" connectors when there is
  /// exactly one, else its "to" connectors) to `single`, the other to `other`.
  static void SplitCableConnectors(std::vector<CDeviceConnector*>& single, std::vector<CDeviceConnector*>& other,
                                   const IPlugElement& cable);
  /// For each connection at the connector, appends every connector without a
  /// connection of the cables from its end 1 up to its main cable, each once.
  static void GetFreeCableEnds(const IComponent* component, const CDeviceConnector& connector,
                               std::vector<CDeviceConnector*>& out);

  /// Appends the components that are of the kind (IsA without children), or
  /// with `exclude` those that are not; nulls are skipped.
  static void FilterByKind(const std::vector<IComponent*>& components, std::string_view kind,
                           std::vector<IComponent*>& out, bool exclude);
  /// The same for connectors and their type names.
  static void FilterConnectorsByType(const std::vector<CDeviceConnector*>& connectors, std::string_view type,
                                     std::vector<CDeviceConnector*>& out, bool exclude);

  // --- Connection searches -------------------------------------------------------
  // "Connectors of a type" are the connected connectors whose type list holds
  // the text; a mother board's include its cards' unless a member says
  // otherwise. The partner over a connection is the component at its other
  // end; "by host" replaces it by its host component.

  /// Appends the partners over the connections at the component's connectors
  /// of `connectorType` that are of `partnerType` and not in `exclude` (null:
  /// none excluded), in connector and connection order: every time one is
  /// met, or with `unique` only when not yet in `out`.
  static void GetConnectedComponents(IComponent* component, bool unique, std::string_view connectorType,
                                     std::string_view partnerType, const std::vector<IComponent*>* exclude,
                                     std::vector<IComponent*>& out, bool byHost);
  /// Depth first from the start components over the connections at
  /// connectors of `connectorType`, moving on through host partners of
  /// `passKind` not yet visited; appends, once each, the starts and the
  /// partners met that are of `targetKind` (also those it cannot pass).
  static void WalkConnections(const std::vector<IComponent*>& start, std::string_view connectorType,
                              std::string_view passKind, std::string_view targetKind, std::vector<IComponent*>& out);
  /// WalkConnections from one start component (nothing for null).
  static void WalkConnectionsFrom(IComponent* start, std::string_view connectorType, std::string_view passKind,
                                  std::string_view targetKind, std::vector<IComponent*>& out);
  /// The same walk, appending the free connectors of `freeConnectorType`
  /// (cards' included) of the starts and of every component it enters.
  static void WalkBoardConnections(const std::vector<IComponent*>& start, std::string_view connectorType,
                                   std::string_view passKind, std::string_view freeConnectorType,
                                   std::vector<CDeviceConnector*>& out);
  /// The same walk, appending the main cable of every connection it examines
  /// once for each of its cables whose "cblpn" is `partNumber` (a leading
  /// "PN_" is dropped first); each connection is examined once.
  static void FindCablesInChain(const std::vector<IComponent*>& start, std::string_view connectorType,
                                std::string_view passKind, std::string_view partNumber,
                                std::vector<IPlugElement*>& out);
  /// Depth first from the start over the connections at connectors of
  /// `connectorType`, marking connectors instead of components: a partner of
  /// `passKind` is entered through every connector not used yet, so a
  /// component can be entered (and listed) more than once. Appends the
  /// partners of `targetKind` met at unused connectors.
  static void WalkFromComponent(IComponent* start, std::string_view connectorType, std::string_view passKind,
                                std::string_view targetKind, std::vector<IComponent*>& out, bool byHost);
  /// For each start, each host partner of `targetKind` not yet visited over
  /// its own connectors of `connectorType` begins a chain that follows the
  /// first unvisited partner of `targetKind` from component to component;
  /// appends the chains' members and returns the number of chains.
  static int WalkConnections2(const std::vector<IComponent*>& start, std::string_view connectorType,
                              std::string_view passKind, std::string_view targetKind, std::vector<IComponent*>& out);
  /// The largest number of connections (at connectors of `connectorType`,
  /// cards' included) from one component of the list to the first host
  /// partner of `kind` it meets. The list is used as scratch: on return it
  /// holds that first partner of the last component (or nothing).
  static int WalkConnectionPairs(std::vector<IComponent*>& list, std::string_view connectorType,
                                 std::string_view kind);
  /// Takes the first two components a and b out of `pair` and returns the
  /// number of levels of the chain of `partnerType` components around b over
  /// `connectorType1` plus that around a over `connectorType2`, a component
  /// counted on one side only; 0, with the list unchanged, for fewer than two.
  static int CountConnectionGroups(std::vector<IComponent*>& pair, std::string_view connectorType1,
                                   std::string_view connectorType2, std::string_view partnerType);
  /// The number of levels (breadth-first distances) of the components of
  /// `partnerType` reached from the start over host partners at connectors
  /// of `connectorType`, the start being level one; components in `seen`
  /// are not entered and every one reached joins it. 0 when the start is in
  /// `seen` or null. `side` (1 or 2) says on which side of the pair it grows.
  static int CountGroups(int side, IComponent* start, std::string_view connectorType, std::string_view partnerType,
                         std::vector<IComponent*>& seen);
  /// Breadth first from the start over the connections at connectors of
  /// `connectorType`: appends every partner of `targetKind` once for each
  /// connection that reaches it from a component not yet processed, and
  /// moves on through partners of `passKind` (with `byHost`, partners are
  /// hosts and kinds are also searched in children).
  static void CollectConnectedBreadthFirst(IComponent* start, std::string_view connectorType,
                                           std::string_view passKind, std::string_view targetKind,
                                           std::vector<IComponent*>& out, bool byHost);
  /// Appends, once each, the component's own connectors of the type that
  /// have a connection whose partner is exactly `partner`.
  static void GetConnectorsLinkedTo(const IComponent* component, const IComponent* partner,
                                    std::string_view connectorType, std::vector<CDeviceConnector*>& out);
  /// The same for partners in the list.
  static void GetConnectorsLinkedToAny(const IComponent* component, std::string_view connectorType,
                                       const std::vector<IComponent*>& partners, std::vector<CDeviceConnector*>& out);
  /// True when every connector after the first leads to a partner already
  /// met (AllToSamePartner of the connections).
  static bool AllToSamePartner(const std::vector<CDeviceConnector*>& connectors);
  /// The current at `voltageType` the device draws through the inputs in
  /// `used` once one more "POWER_IN" is used: its first free one, or the
  /// first connected one that leads to no "POWER_DEVICE" (whose chained
  /// current is added); that input is appended to `used`. 0 for null.
  static float GetDownstreamCurrent(IComponent* device, int voltageType, std::vector<CDeviceConnector*>& used);
  /// For each connection at the device's connector: the connector at its
  /// other end joins `used` when it is the device's own, else that end
  /// component's current through it is added. The sum.
  static float GetChainedCurrent(IComponent* device, CDeviceConnector* connector, int voltageType,
                                 std::vector<CDeviceConnector*>& used);

  // --- Positions and distances (millimetres) ---------------------------------------

  /// The component's width (height, depth) offset plus that of every
  /// "COMPONENT" above it: its place in the suite. 0 for null.
  static float GetAbsoluteX(const IComponent* component);
  static float GetAbsoluteY(const IComponent* component);
  static float GetAbsoluteZ(const IComponent* component);
  /// The absolute position plus half the width (height, depth). 0 for null.
  static float GetCenterX(const IComponent* component);
  static float GetCenterY(const IComponent* component);
  static float GetCenterZ(const IComponent* component);
  /// The connector's place: the component's absolute position plus the
  /// connector's offsets on it.
  static SCablePoint GetConnectorPosition(const IComponent& component, const CDeviceConnector& connector);
  /// The Manhattan distance between the two centres.
  static float GetCenterDistance(const IComponent* a, const IComponent* b);
  /// The Manhattan distance from the point to the component's centre.
  static float GetDistanceToPoint(float x, float y, float z, const IComponent* component);

  // --- Orderings (in place; ties as each says) ----------------------------------------

  /// Highest centre first; equal heights in reverse input order.
  static void SortByCenterYDescending(std::vector<IComponent*>& list);
  /// Lowest centre first; equal heights in input order.
  static void SortByCenterY(std::vector<IComponent*>& list);
  /// Smallest (largest) centre along the width first; ties in input order.
  static void SortByCenterX(std::vector<IComponent*>& list);
  static void SortByCenterXDescending(std::vector<IComponent*>& list);
  /// Nearest to the mean of the centres first; ties in input order.
  static void SortByCentroidDistance(std::vector<IComponent*>& list);
  /// Nearest to the reference's centre first; ties in input order.
  static void SortByDistance(std::vector<IComponent*>& list, const IComponent* reference);
  /// Only those whose |centre x| is at least the reference's, the smallest
  /// difference first.
  static void SortGreaterX(std::vector<IComponent*>& list, const IComponent* reference);
  /// Only those whose |centre x| is at most the reference's, the smallest
  /// difference first.
  static void SortLessX(std::vector<IComponent*>& list, const IComponent* reference);
  /// Only those whose centre is at or above (at or below) the reference's,
  /// the nearest first.
  static void SortGreaterY(std::vector<IComponent*>& list, const IComponent* reference);
  static void SortLessY(std::vector<IComponent*>& list, const IComponent* reference);

  /// Each sorts as named and takes the head out of the list; null for an
  /// empty list.
  static IComponent* PopMaxCenterY(std::vector<IComponent*>& list);
  static IComponent* PopMinCenterY(std::vector<IComponent*>& list);
  static IComponent* PopMaxCenterX(std::vector<IComponent*>& list);
  static IComponent* PopMinCenterX(std::vector<IComponent*>& list);
  static IComponent* PopNearestToCentroid(std::vector<IComponent*>& list);

  /// The rule language's order words of one set: "HIGHEST_TO_LOWEST",
  /// "LOWEST_TO_HIGHEST", "LEFT_TO_RIGHT", "RIGHT_TO_LEFT" and "CENTER_OUT"
  /// sort the list; "HIGHEST", "LOWEST", "RIGHT_MOST", "LEFT_MOST" and
  /// "CENTRAL" leave only the component they pick (nothing for an empty
  /// list). False, with the list unchanged, for any other word.
  static bool OrderByKeyword(std::string_view keyword, std::vector<IComponent*>& list);
  /// The order words relative to a reference: "CLOSEST", "CLOSEST_BELOW",
  /// "CLOSEST_ABOVE", "CLOSEST_LEFT" and "CLOSEST_RIGHT". False, with the
  /// list unchanged, for any other word.
  static bool OrderRelativeTo(std::string_view keyword, std::vector<IComponent*>& list,
                              const IComponent* reference);

 private:
  CConfiguration& configuration_;
};
