// The catalog menu: a "Menu.xml" read against the shipped sample catalog
// (loaded once), its tree walked afterwards whether the read succeeded or not.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "catalog/database.h"
#include "catalog/menu.h"
#include "foundation/log_file.h"
#include "fuzz/catalog_walk.h"
#include "fuzz/fuzz_support.h"

namespace {

// The sample catalog in the scratch folder, so that a menu written beside it
// finds its grammar below the catalog folder.
CDatabase& Sample() {
  static CDatabase* database = [] {
    const std::string folder = fuzz::CopyTreeToScratch("data/GeneralPurpose/Database", "db");
    auto* made = new CDatabase(&fuzz::NullLog());  // lives to the end of the process
    fuzz::Check(made->SetPathAndLoad(folder + "/", "W_W"), "the sample catalog loads");
    return made;
  }();
  return *database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CDatabase& database = Sample();
  fuzz::WriteScratch("db/Fuzz/Menu.xml", fuzz::AsText(data, size));
  CTMenu menu(&fuzz::NullLog(), &database);
  menu.LoadMenu(fuzz::ScratchDir() + "db/Fuzz/");
  fuzz::WalkMenu(menu.GetRoot());
  return 0;
}
