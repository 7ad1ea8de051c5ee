// A cable or an adapter: the connectors of its two ends and what Auto Connect
// needs to choose it.
#pragma once

#include <string_view>

#include <string>
#include <vector>

#include "catalog/xml_base.h"

class CTConnector;
class IPlugElement;

class CTPlugElement : public CTXmlBase {
 public:
  std::string_view GetClassName() const override { return "CTPlugElement"; }
  std::string GetGid() const { return GetValue("gid"); }
  std::string GetName() const { return GetValue("nm"); }
  std::string GetDescription() const { return GetValue("desc"); }
  int GetCableType() const { return GetIntValue("cbltyp"); }
  /// "cblrtyp": the cable kind; the length calculation treats 1 specially.
  int GetCblrtyp() const { return GetIntValue("cblrtyp"); }
  float GetCableLength() const { return GetFloatValue("cbllen"); }
  std::string GetCablePartNumber() const { return GetValue("cblpn"); }
  std::string GetOptionPartNumber() const { return GetValue("optpn"); }
  std::string GetKitPartNumber() const { return GetValue("kitpn"); }
  /// "mainadpt" exactly "true".
  bool IsMainAdapter() const { return GetValue("mainadpt") == "true"; }
  /// "autcon" exactly "true": Auto Connect may choose the cable.
  bool IsAutoConnect() const { return GetValue("autcon") == "true"; }
  /// "active" exactly "true": the cable can be chosen.
  bool IsActive() const { return GetValue("active") == "true"; }

  /// The connector rows of "connectorfrom" / "connectorto", read once each.
  const std::vector<const CTConnector*>& GetConnectorsFrom() const;
  const std::vector<const CTConnector*>& GetConnectorsTo() const;

  /// The placed cable; null without a model factory. The caller owns it.
  IPlugElement* CreatePlugElement() const;

 private:
  const std::vector<const CTConnector*>& Fill(std::string_view relation, bool& filled,
                                              std::vector<const CTConnector*>& list) const;
  mutable std::vector<const CTConnector*> from_;
  mutable std::vector<const CTConnector*> to_;
  mutable bool fromFilled_ = false;
  mutable bool toFilled_ = false;
};
