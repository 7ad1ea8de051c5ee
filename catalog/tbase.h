// A catalog row with an identity: the global identifier, part number,
// description and name every placeable or typed row carries.
#pragma once

#include <string_view>

#include <string>

#include "catalog/xml_base.h"

class IComponent;

class CTBase : public CTXmlBase {
 public:
  std::string_view GetClassName() const override { return "CTBase"; }
  /// "gid": the global identifier the database indexes every row by.
  std::string GetGid() const { return GetValue("gid"); }
  /// "pn"
  std::string GetPartNumber() const { return GetValue("pn"); }
  /// "desc": the text the catalog tree shows.
  std::string GetDescription() const { return GetValue("desc"); }
  /// "nm"
  std::string GetName() const { return GetValue("nm"); }
  /// True when "active" is "false" in any letter case: a withdrawn item.
  bool IsWithdrawn() const;
  /// "iconidxw" for a withdrawn item, else "iconidx".
  int GetIconIndex() const;
  int GetStatusExt() const { return GetIntValue("statusext"); }
  int GetStatusInt() const { return GetIntValue("statusint"); }

  /// The placed object this row stands for; null for rows that cannot be
  /// placed (connector types, empty spaces) or without a model factory. The
  /// caller owns the result.
  virtual IComponent* CreateComponent() const { return nullptr; }
};
