/*
 * Turns the nested sizes of "espc" into an owned tree of heights, widths and depths when the row
 * is loaded. The depths take their type names from the "SpaceFamily" table, so that table's
 * primary key must be available before the first option is built. Loading appends to the tree, so
 * it is meant to run once per row.
 */
#include "catalog/tempty_space.h"

#include "catalog/database.h"
#include "catalog/xml_db.h"

std::unique_ptr<CTSpaceDepth> CTEmptySpace::MakeDepth(const CDField& d, const CTKey& families) const {
  auto depth = std::make_unique<CTSpaceDepth>();
  depth->SetSize(d.GetFloatValue("dsize"));
  depth->SetDescription(d.GetAttribute("desc"));
  depth->SetGuiLocation(static_cast<int>(d.GetLongValue("hdguiloc")));
  depth->SetName(d.GetAttribute("gid"));
  // "EMPTY_SPACE", nearly always one family, and its own name.
  depth->ReserveTypeNames(3);
  CRowList family;
  if (families.FindAll(d.GetAttribute("famk"), family) > 0) depth->AddFamilyTypeNames(family);
  depth->AddTypeName("EMPTY_SPACE", true);
  depth->AddTypeName(depth->GetName(), false);
  return depth;
}

void CTEmptySpace::OnLoaded() {
  const CDField* espc = GetDataField("espc");
  if (database_ == nullptr) return;
  const CTXmlDb* table = database_->GetTable("SpaceFamily");
  const CTKey* families = table != nullptr ? table->GetPrimaryKey() : nullptr;
  if (families == nullptr) return;
  if (espc != nullptr) {
    if (const auto* hs = espc->GetSubFields("espch")) {
      for (const auto& h : *hs) {
        // If reading an attribute below throws, this height and all built under it are freed,
        // while the heights already in the list stay.
        auto height = std::make_unique<CTSpaceHeight>();
        height->SetSize(h.GetFloatValue("hsize"));
        if (const auto* ws = h.GetSubFields("espcw")) {
          for (const auto& w : *ws) {
            auto width = std::make_unique<CTSpaceWidth>();
            width->SetSize(w.GetFloatValue("wsize"));
            if (const auto* ds = w.GetSubFields("espcd")) {
              for (const CDField& d : *ds) width->AddChild(MakeDepth(d, *families));
            }
            height->AddChild(std::move(width));
          }
        }
        // A height joins the tree once its widths are built.
        heights_.push_back(std::move(height));
      }
    }
  }
  // Reached without "espc" too: such a row has a base but no options.
  base_ = GetIntValue("base");
}
