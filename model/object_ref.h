// A hold on a visual object that does not keep it alive. Whatever can outlive
// the objects it names (the selection of an area, a remembered rack, the
// registers and lists of the working memory, where a component may be
// destroyed by "Delete" or by a run nested inside another) keeps components
// this way: by run-time id and the registration that id stood for, so a
// destroyed component is never handed out again, not even when a new one
// takes its id and its memory. Areas outlive every run and are held as they
// are.
#pragma once

#include <cstdint>

class CVisualObject;
class IComponent;

class CObjectRef {
 public:
  /// Holds nothing.
  CObjectRef() = default;
  /// Holds `object` (null holds nothing).
  explicit CObjectRef(CVisualObject* object);

  /// The object, or null when it was a component that has been destroyed (or
  /// given another run-time id) since, or when nothing is held.
  CVisualObject* Get() const;
  /// Get as a component; null as for Get, and for an area.
  IComponent* GetComponent() const;
  /// True when this was made from the object at `address`, destroyed since or
  /// not: compares addresses only and asks nothing of either object.
  bool WasMadeFrom(const CVisualObject* address) const {
    return address != nullptr && address == object_;
  }
  /// The same for a component (no conversion of a pointer that may dangle).
  bool WasMadeFrom(const IComponent* address) const {
    return address != nullptr && address == component_;
  }
  bool IsEmpty() const { return object_ == nullptr; }

 private:
  CVisualObject* object_ = nullptr;
  IComponent* component_ = nullptr;  // the same object when it is a component
  int id_ = -1;
  std::uint64_t serial_ = 0;
};
