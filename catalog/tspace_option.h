// The size options of a container's mounting space: heights, within each
// height the widths, within each width the depths. Depth options also carry a
// name, a description, a GUI-location code and type names.
#pragma once

#include <string_view>

#include <memory>
#include <string>
#include <vector>

#include "catalog/xml_base.h"

class CTSpaceOption : public CTXmlBase {
 public:
  std::string_view GetClassName() const override { return "CTSpaceOption"; }
  float GetSize() const { return size_; }
  void SetSize(float size) { size_ = size; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetDescription() const { return description_; }
  void SetDescription(std::string text) { description_ = std::move(text); }
  int GetGuiLocation() const { return guiLocation_; }
  void SetGuiLocation(int code) { guiLocation_ = code; }
  /// Widths of a height, depths of a width; empty for a depth.
  const std::vector<std::unique_ptr<CTSpaceOption>>& GetChildren() const { return children_; }
  void AddChild(std::unique_ptr<CTSpaceOption> child) { children_.push_back(std::move(child)); }

 private:
  std::string name_;
  float size_ = 0.0f;
  std::string description_;
  int guiLocation_ = 0;
  std::vector<std::unique_ptr<CTSpaceOption>> children_;
};

class CTSpaceHeight : public CTSpaceOption {
 public:
  std::string_view GetClassName() const override { return "CTSpaceHeight"; }
};
class CTSpaceWidth : public CTSpaceOption {
 public:
  std::string_view GetClassName() const override { return "CTSpaceWidth"; }
};
class CTSpaceDepth : public CTSpaceOption {
 public:
  std::string_view GetClassName() const override { return "CTSpaceDepth"; }
};
