// The seam through which catalog rows make the placed objects of the
// configuration model. The model installs its factory in the database; the
// catalog itself never depends on the model.
#pragma once

class CBasicDevice;
class CTBasicDevice;
class CTComponent;
class CTContainer;
class CTGroup;
class CTPlugElement;
class IComponent;
class IPlugElement;

class IModelFactory {
 public:
  virtual ~IModelFactory() = default;
  /// A placed component made from a component row; null when it cannot be made.
  virtual IComponent* CreateComponent(const CTComponent& row) = 0;
  /// A placed container; `withContents` also creates the compartments' contents.
  virtual IComponent* CreateContainer(const CTContainer& row, bool withContents) = 0;
  virtual IComponent* CreateGroup(const CTGroup& row) = 0;
  /// The electrical data of a placed device.
  virtual CBasicDevice* CreateBasicDevice(const CTBasicDevice& data, const CTComponent& row) = 0;
  /// A placed cable or adapter.
  virtual IPlugElement* CreatePlugElement(const CTPlugElement& row) = 0;
};
