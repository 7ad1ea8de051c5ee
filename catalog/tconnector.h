// One connector of a device or of a cable end, with its connector type.
#pragma once

#include <string_view>

#include <string>
#include <vector>

#include "catalog/xml_base.h"

/// Where a connector sits on its component, as codes along height, width and
/// depth.
struct SPositionCodes {
  int height = 0;  // "posh"
  int width = 0;   // "posw"
  int depth = 0;   // "posd"
  bool operator==(const SPositionCodes&) const = default;
};

class CTConnector : public CTXmlBase {
 public:
  std::string_view GetClassName() const override { return "CTConnector"; }
  std::string GetGid() const { return GetValue("gid"); }
  /// "cntl"
  std::string GetLabel() const { return GetValue("cntl"); }
  // The fields of the connector's type row (the first of "connectortypes");
  // empty without one.
  std::string GetConnectorType() const { return TypeValue("cnttyp"); }
  std::string GetMatchCount() const { return TypeValue("matchcnt"); }
  std::string GetConnectorName() const { return TypeValue("cntn"); }
  std::string GetShortName() const { return TypeValue("shortnm"); }

  SPositionCodes GetPositionCodes() const;
  /// The offset along a size for the position code: 2 a quarter, 3 half,
  /// 4 three quarters, 5 all of it, anything else 0.
  float GetPositionW(float size) const { return Offset("posw", size); }
  float GetPositionH(float size) const { return Offset("posh", size); }
  float GetPositionD(float size) const { return Offset("posd", size); }

  /// "CONNECTOR" first, the row's own type names, then the connector type;
  /// made on the first call.
  const std::vector<std::string>& GetTypeNames() const override;
  bool IsOfType(std::string_view name) const override;

 private:
  std::string TypeValue(std::string_view field) const;
  float Offset(std::string_view field, float size) const;
  mutable bool typeNamesFilled_ = false;
  mutable std::vector<std::string> typeNames_;
};
