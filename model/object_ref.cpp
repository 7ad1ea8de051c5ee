/*
 * Makes a raw pointer checkable: the constructor notes id and serial while the object lives, and
 * Get compares registry answers with the old pointer without dereferencing it.
 */
#include "model/object_ref.h"

#include "model/component_registry.h"
#include "model/icomponent.h"

CObjectRef::CObjectRef(CVisualObject* object) : object_(object) {
  component_ = dynamic_cast<IComponent*>(object);
  if (component_ != nullptr) {
    id_ = component_->GetRuntimeId();
    serial_ = ComponentRegistry::SerialOf(id_);
  }
}

CVisualObject* CObjectRef::Get() const {
  if (component_ == nullptr) return object_;
  return ComponentRegistry::Find(id_, serial_) == component_ ? object_ : nullptr;
}

IComponent* CObjectRef::GetComponent() const { return Get() != nullptr ? component_ : nullptr; }
