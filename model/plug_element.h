// One cable or adapter placed in a configuration: an instance of a catalog
// cable row with connectors of its own on a "from" and a "to" side. Cables
// exist only as links of connection chains; the segments that hold a cable
// share it, and it is freed when the last of them lets go, so a cable that
// serves two connections outlives the removal of one. Every cable carries a
// run-time identifier, unique in the process, by which the configuration files
// name it ("RUNTIME_ID", "MAIN_CABLE").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CConnection;
class CConnectionList;
class CDeviceConnector;
class CTPlugElement;
class IComponent;
class IPlugElement;

/// What lies next to a cable in a connection's chain: the neighbouring cable,
/// or at an end of the chain the end component.
using CChainNeighbour = std::variant<IComponent*, IPlugElement*>;

class IPlugElement {
 public:
  /// The status codes of a placed cable (their texts are message texts).
  static constexpr int kStatusNew = 9101;
  static constexpr int kStatusExisting = 9102;
  static constexpr int kStatusInstalled = 9103;

  /// A cable of `row` (which must outlive it): a "from" connector per
  /// "connectorfrom" row and a "to" connector per "connectorto" row, the
  /// row's type names, status New, connection type "UNDEFINED_CONNECTION";
  /// registered under the lowest free run-time identifier once built.
  explicit IPlugElement(const CTPlugElement& row);
  /// A cable without row, connectors or identifier.
  IPlugElement();
  /// Frees the connectors, then gives the run-time identifier back.
  virtual ~IPlugElement();
  IPlugElement(const IPlugElement&) = delete;
  IPlugElement& operator=(const IPlugElement&) = delete;

  // --- Identifiers -----------------------------------------------------------

  /// -1 while not registered.
  int GetRuntimeId() const { return runtimeId_; }
  /// Takes `id` (a file restoring its identifiers): the old id is given back,
  /// and a different cable that held `id` gets the lowest free id.
  void SetRuntimeId(int id);
  /// "DATA_ID": the option part that stands for the cable; -1 for none.
  int GetDataId() const { return dataId_; }
  void SetDataId(int id) { dataId_ = id; }

  // --- Catalog values (empty, 0 or false without a row) -----------------------

  const CTPlugElement* GetCatalogRow() const { return row_; }
  std::string GetDescription() const;    // "desc"
  std::string GetName() const;           // "nm"
  std::string GetOptionPartNumber() const;  // "optpn"
  std::string GetCablePartNumber() const;   // "cblpn"
  std::string GetGid() const;            // "gid"
  /// "cbllen" in metres.
  float GetCableLength() const;
  /// The row's "autcon" is "true": a cable that chains connections when one
  /// side has more connectors than the other.
  bool IsChaining() const;

  // --- State -------------------------------------------------------------------

  /// The connection type text of the connection that made the cable.
  const std::string& GetConnectionType() const { return connectionType_; }
  void SetConnectionType(const std::string& type) { connectionType_ = type; }
  int GetStatus() const { return status_; }
  /// Stores the code and its text: the message text of the code's key when
  /// the catalog's document has it, else the program's English text; an
  /// unknown code has an empty text.
  void SetStatus(int status);
  const std::string& GetStatusText() const { return statusText_; }

  // --- Connectors ----------------------------------------------------------------

  const std::vector<std::unique_ptr<CDeviceConnector>>& GetFromConnectors() const { return from_; }
  const std::vector<std::unique_ptr<CDeviceConnector>>& GetToConnectors() const { return to_; }
  /// The first connector, "from" side first, whose catalog "gid" is `gid`;
  /// null when none.
  CDeviceConnector* FindConnector(std::string_view gid) const;
  /// True when a type name equals the text exactly.
  bool IsOfType(std::string_view type) const;
  const std::vector<std::string>& GetTypeNames() const { return typeNames_; }
  /// True when at least one "from" and at least one "to" connector have no
  /// connection.
  bool HasFreeConnectorOnBothSides() const;
  /// Looks through the "from" and then the "to" connectors for the one with
  /// that catalog "gid": it goes to `named` and every other connector without
  /// a connection to `free`. Both lists stay as they were when none matches.
  void SplitConnectorsAt(std::string_view gid, std::vector<CDeviceConnector*>& free,
                         std::vector<CDeviceConnector*>& named) const;

  // --- Neighbours and texts for the views ------------------------------------------

  /// For each connection at the cable's connectors (each once), appends what
  /// lies before and after the cable in that connection's chain.
  void CollectNeighbours(std::vector<CChainNeighbour>& out) const;
  /// "From " + end-1 location + " To " + end-2 location for every connection
  /// of the configuration's list that uses the cable, joined with ", "; empty
  /// when none does.
  std::string GetUsageText(const CConnectionList& connections) const;

 private:
  friend bool RegisterPlugElementRuntimeId(IPlugElement* cable);
  friend class PlugElementRegistry;
  // Stores an identifier the registry handed out.
  void StoreRuntimeId(int id) { runtimeId_ = id; }

  std::vector<std::string> typeNames_;
  int dataId_ = -1;
  int runtimeId_ = -1;
  int status_ = 0;
  std::string connectionType_ = "UNDEFINED_CONNECTION";
  std::string statusText_;
  std::vector<std::unique_ptr<CDeviceConnector>> from_;
  std::vector<std::unique_ptr<CDeviceConnector>> to_;
  const CTPlugElement* row_ = nullptr;
};

/// The cable's connectors split into its single side (the "from" side when
/// it has exactly one connector, else the "to" side) and the other side.
struct SCableSides {
  std::vector<CDeviceConnector*> single;
  std::vector<CDeviceConnector*> multi;
};
SCableSides SplitCableConnectors(const IPlugElement& cable);
