// One catalog table file: loaded as a table of typed rows entered in a global
// index, its rows read through every field of its definition and found again
// by primary key; then loaded as the national-language partner and as the sub
// partner of a fixed table, whose load copies the partner's definition and
// joins its rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_row_factory.h"
#include "catalog/database.h"
#include "catalog/ddl.h"
#include "catalog/key.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Folder {
  std::string root;   // the grammar root, holding the grammar
  std::string input;  // where each input is written, two levels below the root
  std::string main;   // the fixed table the partners join
};

// The grammar at the root and one level below, so that a table naming it as
// "../CatalogTable.xsd" (the shipped tables) or "../../CatalogTable.xsd" (the
// test fixtures) finds it.
const Folder& TheFolder() {
  static const Folder folder = [] {
    const std::string grammar = "data/GeneralPurpose/Database/CatalogTable.xsd";
    fuzz::CopyToScratch(grammar, "cat/CatalogTable.xsd");
    fuzz::CopyToScratch(grammar, "cat/a/CatalogTable.xsd");
    return Folder{fuzz::ScratchDir() + "cat/", fuzz::ScratchDir() + "cat/a/b/T.xml",
                  fuzz::CopyToScratch("tests/catalog/fixtures/W_W/common/Servers.xml", "cat/a/b/Main.xml")};
  }();
  return folder;
}

std::unique_ptr<CTXmlDb> NewTable(CDatabase& owner) {
  auto table = std::make_unique<CTXmlDb>(&fuzz::NullLog());
  table->SetOwner(&owner);
  table->SetRowFactory(&CCatalogRowFactory::Instance());
  table->SetGrammarRoot(TheFolder().root);
  return table;
}

void ReadRows(const CTXmlDb& table) {
  if (table.GetRows() == nullptr || table.GetDdl() == nullptr) return;
  const std::vector<std::string> fields = table.GetDdl()->GetFieldNames();
  std::vector<std::string> values;
  for (const CTXmlBase* row : *table.GetRows()) {
    for (const std::string& field : fields) {
      (void)row->GetValue(field);
      row->GetValues(field, values);
      (void)row->IsNumeric(field);
    }
    if (const CTKey* pk = table.GetPrimaryKey()) {
      CRowList found;
      table.FindByKey(pk->GetName(), row->GetValue(pk->GetKeyField()), found);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folder& folder = TheFolder();
  fuzz::WriteScratch("cat/a/b/T.xml", fuzz::AsText(data, size));
  CDatabase owner(&fuzz::NullLog());
  {
    CTKey index;
    index.SetName("GlobalIndex");
    index.SetKeyField("gid");
    index.SetPrimary(true);
    index.CreateLock();
    auto table = NewTable(owner);
    table->SetGlobalIndex(&index);
    table->SetGlobalIndexField("gid");
    if (table->LoadDbFile(folder.input)) ReadRows(*table);
  }
  for (const bool nationalLanguage : {true, false}) {
    // The main table outlives its partners, as in the database.
    auto main = NewTable(owner);
    auto partner = NewTable(owner);
    partner->SetLinkField("gid");
    partner->SetIntersect(size > 0 && (data[0] & 1) != 0);
    if (!partner->LoadDbFile(folder.input)) return 0;
    bool loaded;
    if (nationalLanguage) {
      loaded = main->LoadWithNls(folder.main, partner.get());
    } else {
      main->SetSubTable(partner.get());
      loaded = main->LoadDbFile(folder.main);
    }
    partner.reset();
    if (loaded) ReadRows(*main);
  }
  return 0;
}
