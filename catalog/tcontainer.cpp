/*
 * Reads a container row's option name and compartments on first use and keeps them. Placed
 * containers and groups come from the model factory of the row's database, and are null when the
 * database or its factory is absent.
 */
#include "catalog/tcontainer.h"

#include "catalog/database.h"
#include "catalog/model_factory.h"
#include "catalog/tcompartment.h"
#include "catalog/tgroup.h"

const std::vector<std::string>& CTContainer::GetOptionNames() const {
  if (!optionsFilled_) {
    optionNames_.push_back(GetValue("optnm"));
    optionsFilled_ = true;
  }
  return optionNames_;
}

const std::vector<const CTCompartment*>* CTContainer::GetCompartments() const {
  if (!compartmentsFilled_) {
    compartments_.clear();
    // Without the relation the result is still a pointer, to an empty list, whereas rows that
    // aren't containers return null.
    if (const CRelatedRows* rows = GetChildList("Compartment")) {
      for (const CTXmlBase* row : *rows)
        if (const auto* c = dynamic_cast<const CTCompartment*>(row)) compartments_.push_back(c);
    }
    // Set even when nothing was found, so the relation is read just once; rows added to it later
    // don't show up.
    compartmentsFilled_ = true;
  }
  return &compartments_;
}

IComponent* CTContainer::MakeContainer(bool withContents) const {
  IModelFactory* f = GetDatabase() != nullptr ? GetDatabase()->GetModelFactory() : nullptr;
  return f != nullptr ? f->CreateContainer(*this, withContents) : nullptr;
}

IComponent* CTContainer::CreateComponent() const { return MakeContainer(true); }
IComponent* CTContainer::CreateEmptyComponent() const { return MakeContainer(false); }

const CTBase* CTCompartment::GetEmbeddedComponent() const {
  return GetDatabase() != nullptr ? GetDatabase()->GetTBase(GetValue("embcmpk")) : nullptr;
}

IComponent* CTGroup::CreateComponent() const {
  IModelFactory* f = GetDatabase() != nullptr ? GetDatabase()->GetModelFactory() : nullptr;
  return f != nullptr ? f->CreateGroup(*this) : nullptr;
}
