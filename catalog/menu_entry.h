// The entries of the catalog menu: folders and the component leaves the user
// picks and drags. Folders of withdrawn items stay behind every other child.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CTComponent;

class CBaseEntry {
 public:
  virtual ~CBaseEntry() = default;
  int GetIconIndex() const { return iconIndex_; }
  /// A folder's "displayText", a component's "desc": the text the tree shows.
  virtual std::string GetDescription() const = 0;
  /// A folder's "description"; empty for a component entry.
  virtual std::string GetDisplayText() const { return {}; }
  int GetWithdrawnIconIndex() const { return withdrawnIconIndex_; }
  void SetWithdrawnIconIndex(int icon) { withdrawnIconIndex_ = icon; }
  bool IsWithdrawn() const { return withdrawn_; }
  void SetWithdrawn(bool withdrawn) { withdrawn_ = withdrawn; }

 protected:
  explicit CBaseEntry(int icon) : iconIndex_(icon), withdrawnIconIndex_(icon) {}

 private:
  int iconIndex_;
  int withdrawnIconIndex_;
  bool withdrawn_ = false;
};

/// A leaf: one catalog component row. Its texts are the row's, read when
/// asked: a catalog has a leaf for nearly every component.
class CComponentEntry : public CBaseEntry {
 public:
  explicit CComponentEntry(const CTComponent* component);
  /// With the icon index the caller read already.
  CComponentEntry(const CTComponent* component, int icon) : CBaseEntry(icon), component_(component) {}
  const CTComponent* GetComponent() const { return component_; }
  /// The row's "desc"; empty without a row.
  std::string GetDescription() const override;

 private:
  const CTComponent* component_;
};

/// A folder. It owns its children.
class CMenuEntry : public CBaseEntry {
 public:
  CMenuEntry(std::string text, int icon) : CBaseEntry(icon), description_(std::move(text)) {}

  std::string GetDescription() const override { return description_; }
  std::string GetDisplayText() const override { return displayText_; }
  void SetDescription(std::string text) { description_ = std::move(text); }
  void SetDisplayText(std::string text) { displayText_ = std::move(text); }
  const std::vector<std::unique_ptr<CBaseEntry>>& GetChildren() const { return children_; }
  /// Takes the entry: a withdrawn entry, or any entry of a folder without
  /// children, goes to the end; otherwise right after the last child that is
  /// not withdrawn. False for null.
  bool AddChild(std::unique_ptr<CBaseEntry> entry);
  /// Takes the entry out and hands it back; null when it is not a child.
  std::unique_ptr<CBaseEntry> RemoveChild(const CBaseEntry* entry);
  bool HasChildren() const { return !children_.empty(); }

  CMenuEntry* GetParent() const { return parent_; }
  void SetParent(CMenuEntry* parent) { parent_ = parent; }
  CMenuEntry* GetWithdrawnMenu() const { return withdrawnMenu_; }
  void SetWithdrawnMenu(CMenuEntry* menu) { withdrawnMenu_ = menu; }
  bool IsWithdrawnParent() const { return withdrawnParent_; }
  void SetWithdrawnParent(bool on) { withdrawnParent_ = on; }
  bool IsWithdrawnHide() const { return withdrawnHide_; }
  void SetWithdrawnHide(bool on) { withdrawnHide_ = on; }
  const std::string& GetWithdrawnDescription() const { return withdrawnDescription_; }
  void SetWithdrawnDescription(std::string text) { withdrawnDescription_ = std::move(text); }

 private:
  std::string description_;
  std::string displayText_;
  std::vector<std::unique_ptr<CBaseEntry>> children_;
  bool withdrawnParent_ = false;
  bool withdrawnHide_ = false;
  std::string withdrawnDescription_;
  CMenuEntry* parent_ = nullptr;
  CMenuEntry* withdrawnMenu_ = nullptr;
};
