// The suite: a row of racks standing side by side, the first rack of the list
// rightmost, each named by its position letter ('A' for the first). The first
// rack's catalog row gives the suite's rack preferences.
#pragma once

#include <string>

#include "model/config_area.h"

class CTBase;

class CSuiteArea : public CConfigArea {
 public:
  /// The layout rectangle the configuration gives the suite.
  static constexpr model::CRect kDefaultLayout{0, 0, 1400, 400};
  /// How far the first rack stands from the right and the bottom of the layout
  /// rectangle (drawing units).
  static constexpr model::CPoint kOriginInset{40, 40};

  /// An empty suite with an empty name, image 23, layout origin (40, 40).
  CSuiteArea();

  // --- CVisualObject --------------------------------------------------------

  /// The current object becomes `object` unless it is null; the suite becomes
  /// the current area.
  void SelectObject(CVisualObject* object) override;
  /// A remembered selected rack that leaves the suite is forgotten.
  void RemoveChild(IComponent* child) override;
  /// True only for "SUITE".
  bool IsA(std::string_view typeName, bool searchChildren) const override;
  /// A "RACK" joins the end of the row, an "OPTIONSUITE" the appended objects:
  /// 0; anything else is refused with 1, and so is an object another one holds.
  int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f, float high = 0.0f,
               bool range = false) override;
  /// A "RACK" goes to the head of the row: 0; anything else: 1.
  int InsertChild(IComponent* child, const CNameList& names) override;
  std::string GetTooltipText(const model::CPoint* point) const override;
  /// A new suite without configuration.
  std::unique_ptr<CVisualObject> CreateSame() const override;

  // --- The suite's own operations ------------------------------------------

  /// Hands the object to the placement rules: a rack or a suite option onto the
  /// suite, anything else into the selected rack (else the remembered one, else
  /// the suite), auto-arranged or not by the "AUTOARRANGE" setting. On 7 the
  /// object is selected. The rules' result; 0 without a rule manager.
  int PlaceObject(IComponent* object) override;
  /// Queues the component for deletion at idle time.
  void DiscardObject(IComponent* component);
  /// As the area does, but each rack gets a part without children, and the
  /// components in it that get parts get their own (the rack stays as it is).
  void RegisterOptionParts(CSimpleDataManager& manager) override;

  /// Stores the rectangle and puts the layout origin 40 units inside its
  /// bottom right.
  void SetLayoutRect(int left, int top, int right, int bottom);
  /// Appends the rack to the row (the first rack of an empty suite gives the
  /// rack preferences when its rack type differs), names it and arranges the
  /// row; takes ownership. 0.
  int AppendRack(IComponent* rack);
  /// Puts the rack at the head of the row; every rack takes the letter of its
  /// new place. Into an empty suite it is appended. 0.
  int InsertRackFirst(IComponent* rack);
  /// Stands the racks side by side from the layout origin to the left, the
  /// first rightmost, and names each by its position.
  void ArrangeRacks();
  /// The label of the n-th rack: the character of code 64 + n ('A' for 1, 'B'
  /// for 2, ...), in UTF-8.
  static std::string GetRackLabel(int n);
  /// The rack the current object stands in (the object itself when it is one),
  /// which is also remembered; null when there is none (the remembered rack
  /// stays).
  IComponent* GetSelectedRack();
  /// The rack last found by GetSelectedRack while it is in the suite; null
  /// otherwise.
  IComponent* GetRememberedRack() const { return selectedRack_.GetComponent(); }
  /// Copies a rack row's settings into the document's rack preferences: its
  /// part number, sequence mode ("rsm"; 0 offers none), unit ("mtyp"),
  /// distances ("dstrck", "dstflr") and bays ("maxbays", "bays"). Unless
  /// `always` is set nothing changes when the preferences already come from
  /// that part number; a row value of the wrong type changes nothing at all.
  void ApplyRackSettings(const CTBase& row, bool always);
  /// The first rack's settings, unconditionally; nothing without racks.
  void ApplyFirstRackSettings();

  /// Draws the rack letters under the racks (not on a printer), then the
  /// area, moved by (-x, -y).
  void DrawSuite(foundation::IDrawContext& dc, int x, int y, const model::CRect* clip) const;

 private:
  // Stands one rack with its right edge `right` units left of the origin and
  // names it; the units its left edge stands left of the origin.
  int StandRack(IComponent& rack, int right, int n);

  model::CRect layoutRect_;
  CObjectRef selectedRack_;
  // Whether the row stands as ArrangeRacks leaves it, and where its left end
  // is: a rack appended to an arranged row is stood alone, so that filling a
  // suite rack by rack does not move every rack again each time.
  bool rowArranged_ = false;
  int rowLeft_ = 0;
};
