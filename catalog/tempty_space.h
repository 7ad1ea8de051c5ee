// The mounting space of a container: a row whose structured value "espc"
// describes the size options, turned into a tree when the row is loaded.
#pragma once

#include <string_view>

#include <memory>
#include <vector>

#include "catalog/tbase.h"
#include "catalog/tspace_option.h"

class CTEmptySpace : public CTBase {
 public:
  std::string_view GetClassName() const override { return "CTEmptySpace"; }
  /// `database` is the catalog loading the row (the loader gives it); the tree
  /// stays empty without one.
  explicit CTEmptySpace(CDatabase* database = nullptr) : database_(database) {}

  /// The height options in catalog order; empty when nothing was built.
  const std::vector<std::unique_ptr<CTSpaceHeight>>& GetHeightOptions() const { return heights_; }
  /// "base", 0 until the tree is built.
  int GetBase() const { return base_; }

  /// Builds the option tree. A missing required attribute throws
  /// CTXmlException; the options built so far stay.
  void OnLoaded() override;

 private:
  std::unique_ptr<CTSpaceDepth> MakeDepth(const CDField& depth, const CTKey& families) const;
  std::vector<std::unique_ptr<CTSpaceHeight>> heights_;
  CDatabase* database_;
  int base_ = 0;
};
