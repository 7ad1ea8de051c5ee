// A reference to a placed component that does not keep it alive and never
// dangles: it answers null once the component is destroyed. Selections and
// remembered racks hold these, because rule programs and commands delete
// components the holder never hears about.
#pragma once

#include "model/component_registry.h"
#include "model/icomponent.h"

class CComponentRef {
 public:
  CComponentRef() = default;
  explicit CComponentRef(IComponent* component) { Reset(component); }

  /// Refers to `component` (null: to nothing).
  void Reset(IComponent* component = nullptr) {
    component_ = component;
    id_ = component != nullptr ? component->GetRuntimeId() : -1;
  }
  /// The component while it lives; null once it is destroyed or for none.
  IComponent* Get() const {
    if (component_ == nullptr || ComponentRegistry::Find(id_) != component_) return nullptr;
    return component_;
  }
  /// True when the reference names this component (alive or not).
  bool Refers(const IComponent* component) const { return component != nullptr && component == component_; }

 private:
  IComponent* component_ = nullptr;
  int id_ = -1;
};
