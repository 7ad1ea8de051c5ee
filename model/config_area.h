// One of the two areas of a configuration: the top of an object tree. It owns
// its top-level objects (racks in the suite, components on the floor), lays
// them out, hit-tests and draws them, keeps which of its objects is selected
// and hands a dropped or added object to the rule manager with the right
// target. CSuiteArea and CFloorArea are its two kinds.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/icomponent.h"
#include "model/object_ref.h"
#include "model/visual_object.h"

class CConfiguration;
class CSimpleDataManager;

class CConfigArea : public CVisualObject {
 public:
  /// The internal status every area carries; collect walks with masks that
  /// leave bit 2 out never take an area.
  static constexpr int kInternalStatus = 2;
  /// Drawing zoom in tenths at construction: 100 %.
  static constexpr int kDefaultZoom = 10;

  /// Deletes the objects, then the appended objects, each taken out of its
  /// list before it goes.
  ~CConfigArea() override;

  // --- CVisualObject --------------------------------------------------------

  /// Takes the object out of the object list, else out of the appended list;
  /// the caller owns it afterwards.
  void RemoveChild(IComponent* child) override;
  /// Each object that meets both masks, then its descendants, in list order.
  void CollectDescendants(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  void CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  /// CollectDescendantsAll, then the appended objects that meet both masks
  /// (without what they hold).
  void CollectAll(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  /// Makes this area the configuration's current area; with no objects it
  /// also clears the current object.
  void Select() override;
  /// The upward walk of a cable route ends at the area.
  void AddPathStep(std::vector<SCablePoint>&, const IComponent*, SCableRoute&) const override {}
  /// Areas do not move.
  void MoveTo(int, int) override {}
  /// Fills this area with copies of the source area's components; a copy the
  /// area refuses is tried once more turned (base 2), then dropped.
  void CopyContentsFrom(const CVisualObject& source) override;
  /// True when an object hits the point, else when it lies in the area's own
  /// rectangle.
  bool HitTest(const model::CPoint& point) const override;
  int GetHideGuiLocation() const override { return 0; }
  std::string GetDescription() const override { return {}; }
  CConfiguration* GetConfiguration() const override { return configuration_; }
  /// The first object's answer, in list order; null when none holds it.
  CVisualObject* FindDataItemHolder(const CSimpleData* item) override;
  CVisualObject* FindHolder(const CVisualObject* object) override;
  std::vector<IComponent*> GetObjectList() const override;
  /// The deepest object under the point in the first object that it hits;
  /// the area itself on an empty spot.
  CVisualObject* ObjectFromPoint(int x, int y) override;
  /// The configuration's services; null for an area outside a configuration.
  CModelServices* GetServices() const override;

  // --- The area's own operations -------------------------------------------

  /// Takes ownership of an object that stands at the area's level without
  /// being laid out ("OPTIONSUITE"): it joins the appended list, has the area
  /// as parent and the area's name.
  void AppendObject(IComponent* object);
  /// Takes the object out of the appended list; true when it was there.
  bool RemoveAppended(IComponent* object);
  void SetConfiguration(CConfiguration* configuration) { configuration_ = configuration; }
  /// Hands a dropped or added object to the rule manager. 0 here; the kinds
  /// answer the rules' result (7 placed; the caller keeps an object that was
  /// not placed).
  virtual int PlaceObject(IComponent* object);
  std::vector<IComponent*> GetAppendedList() const;
  /// Gives every object of the area, then every appended object, its option
  /// part anew (the suite registers racks apart).
  virtual void RegisterOptionParts(CSimpleDataManager& manager);

  /// The selected object of this area; null for none or once it is destroyed.
  IComponent* GetCurrentObject() const { return current_.GetComponent(); }
  /// Makes `object` (null: none) the selected object without making the area
  /// current; the rule engine puts a selection back this way after a trial.
  void SetCurrentObject(IComponent* object) { current_ = CObjectRef(object); }
  /// The area's image in the explorer tree: 23 suite, 25 floor.
  int GetImageIndex() const { return imageIndex_; }
  model::CPoint GetLayoutOrigin() const { return origin_; }
  /// True when neither list holds an object.
  bool IsEmpty() const { return objects_.empty() && appended_.empty(); }
  /// The number of top-level objects (the appended ones not counted).
  std::size_t GetObjectCount() const { return objects_.size(); }
  /// Drawing zoom in tenths; the workspace report draws the suite at 6.
  int GetZoom() const { return zoom_; }
  void SetZoom(int zoom) { zoom_ = zoom; }

  /// Draws every object that meets `clip` (all without one), moved by
  /// (-x, -y) at the area's zoom, then frames the host of the current object
  /// in red when this is the configuration's current area.
  void Draw(foundation::IDrawContext& dc, int x, int y, const model::CRect* clip) const;

 protected:
  CConfigArea(int imageIndex, model::CPoint origin, const std::string& name);

  void SetLayoutOrigin(model::CPoint origin) { origin_ = origin; }
  /// Takes ownership of `object` at the end (or, with `first`, the head) of the
  /// object list and becomes its parent.
  void Adopt(IComponent* object, bool first = false);
  /// The top-level objects, in order; the area owns them.
  const std::deque<std::unique_ptr<IComponent>>& Objects() const { return objects_; }
  /// Makes this area the configuration's current one.
  void MakeCurrent();

 private:
  int zoom_ = kDefaultZoom;
  int imageIndex_;
  model::CPoint origin_;
  CConfiguration* configuration_ = nullptr;
  CObjectRef current_;
  // Double-ended: a build takes a thousand components off the floor one
  // after the other from the head.
  std::deque<std::unique_ptr<IComponent>> objects_;
  std::deque<std::unique_ptr<IComponent>> appended_;
};
