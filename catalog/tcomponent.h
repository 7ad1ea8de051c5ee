// A row of a component table: geometry, placement attributes, pictures,
// electrical data and the factories of the placed objects.
#pragma once

#include <initializer_list>
#include <string_view>

#include <memory>
#include <string>
#include <vector>

#include "catalog/component_type_names.h"
#include "catalog/tbase.h"
#include "catalog/tbasic_device.h"

class CBasicDevice;
class CDib;
class CTCompartment;
class CTEmptySpace;
class IAppServices;

class CTComponent : public CTBase {
 public:
  std::string_view GetClassName() const override { return "CTComponent"; }
  /// Which picture GetBitmap reads: "bmpnm2" for 1, "bmpnm1" for 2, "bmpnm"
  /// for anything else.
  enum Picture { kUpright = 0, kBase1 = 1, kBase2 = 2 };

  CTComponent();
  ~CTComponent() override;

  // Sizes in millimetres, weights in kilograms.
  float GetHeight() const { return GetFloatValue("h"); }
  float GetWidth() const { return GetFloatValue("w"); }
  float GetDepth() const { return GetFloatValue("d"); }
  float GetWeight() const { return GetFloatValue("wght"); }
  float GetCenterOfGravityW() const { return GetFloatValue("cgw"); }
  float GetCenterOfGravityH() const { return GetFloatValue("cgh"); }
  float GetCenterOfGravityD() const { return GetFloatValue("cgd"); }
  float GetLeftClearance() const { return GetFloatValue("lftclr"); }
  float GetRightClearance() const { return GetFloatValue("rghtclr"); }
  float GetRearClearance() const { return GetFloatValue("rearclr"); }
  float GetFrontClearance() const { return GetFloatValue("frntclr"); }
  float GetForwardExtension() const { return GetFloatValue("fwrext"); }
  virtual float GetPositionW() const { return GetFloatValue("posw"); }
  virtual float GetPositionH() const { return GetFloatValue("posh"); }
  virtual float GetPositionD() const { return GetFloatValue("posd"); }
  virtual int GetEiaDPos() const { return GetIntValue("eiadpos"); }
  virtual int GetEiaHPos() const { return GetIntValue("eiahpos"); }
  virtual int GetEiaLPos() const { return GetIntValue("eialpos"); }
  /// "hu" when the row has it, else the height rounded up to whole rack units
  /// unless it exceeds a whole number of units by about 0.01 mm or less.
  virtual int GetHeightUnits() const;
  int GetBase() const { return GetIntValue("base"); }
  std::string GetAssociatedLocation() const { return GetValue("asloc"); }
  float GetWeightCapacity() const { return GetFloatValue("wghtcap"); }
  float GetDynamicWeightCapacity() const { return GetFloatValue("dynwtcap"); }
  int GetArmType() const { return GetIntValue("armtyp"); }
  /// "rckrtyp", 0 when the row lacks it.
  virtual int GetRackType() const;
  int GetHideInExplorer() const { return GetIntValue("hidexplr"); }
  int GetHidePrintLocation() const { return GetIntValue("hdprnloc"); }
  int GetHideGuiLocation() const { return GetIntValue("hdguiloc"); }
  int GetPlacementType() const { return GetIntValue("ptyp"); }
  std::string GetTooltipText() const { return GetValue("tooltp"); }
  std::string GetLocationPrefix() const { return GetValue("locpfx"); }
  virtual std::string GetAuxComponent() const { return GetValue("auxcmp"); }
  float GetPivotFront() const { return GetFloatValue("pivfrnt"); }
  float GetPivotBack() const { return GetFloatValue("pivbck"); }
  float GetPivotRight() const { return GetFloatValue("pivrght"); }
  float GetPivotLeft() const { return GetFloatValue("pivleft"); }
  float GetPivotVertical() const { return GetFloatValue("pivv"); }
  float GetPivotStability() const { return GetFloatValue("pivstab"); }
  float GetPlacementAdjustment() const { return GetFloatValue("plcmtadj"); }
  /// The compartment name; empty except for compartment rows.
  virtual std::string GetCompartmentName() const { return {}; }

  /// The picture file name of `which` (see Picture); empty when the row has no
  /// such picture.
  std::string GetBitmapName(int which) const;
  /// The picture from the document's picture cache; null without a name, a
  /// cache, or a readable file.
  CDib* GetBitmap(int which) const;
  /// The drawing size of the picture: one rack unit is 6 drawing units.
  int GetDrawingWidth() const;
  int GetDrawingHeight() const;

  /// The first row of "EmptySpaces" when it is an empty-space row, else null.
  const CTEmptySpace* GetEmptySpace() const;
  /// The component rows of "ComponentAssociated", read once.
  const std::vector<const CTComponent*>& GetAssociatedComponents() const;
  /// The type names of a component made from this row: `heads` (its kind's
  /// own names), this row's type names, then `identifier`. Made once for each
  /// such list and kept with the row, so the components of one row share it
  /// instead of holding a copy each; it lives as long as the row.
  const SComponentTypeNames& GetComponentTypeNames(std::initializer_list<std::string_view> heads,
                                                   const std::string& identifier) const;
  /// The compartments of a container row; null for other rows.
  virtual const std::vector<const CTCompartment*>* GetCompartments() const { return nullptr; }

  /// The electrical data, filled when the database is set.
  const CTBasicDevice& GetBasicDevice() const { return device_; }
  CTBasicDevice& GetBasicDevice() { return device_; }

  /// Writes the dimension lines to the component-information file.
  virtual void GetDimensionText(IAppServices& app) const;

  IComponent* CreateComponent() const override;
  /// A placed object without contents (containers make no compartment contents).
  virtual IComponent* CreateEmptyComponent() const;
  /// The electrical data of a placed device; null without a model factory.
  CBasicDevice* CreateBasicDevice() const;

  /// Loads the electrical data and the connector list.
  void SetDatabase(CDatabase* database, CTXmlDb* table) override;
  /// Attaches the active cables and adapters that come with the component
  /// ("CablesAssociated" then "AdaptersAssociated", each row's "qty" and its
  /// "CablesQuantity" or "AdaptersQuantity" rows) with their partial matches
  /// from the database's by-cable map: the one with adapters when this row
  /// has a relation "AdaptersQuantity", else the plain one.
  void ResolveLinks(CDatabase* database, CTXmlDb* table) override;

 private:
  CTBasicDevice device_;
  mutable bool associatedFilled_ = false;
  mutable std::vector<const CTComponent*> associated_;
  // Kept until the row goes: components observe them. A list is added, never
  // replaced, when the row's names no longer match any kept one.
  mutable std::vector<std::unique_ptr<const SComponentTypeNames>> componentTypeNames_;
};
