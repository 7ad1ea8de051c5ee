// The shipped sample catalog for the model's benchmarks: loaded once per
// program with the model's factory, its log in the run's own folder. A load
// that fails leaves an empty catalog, whose look-ups find nothing, so each
// benchmark can say why it skipped.
#pragma once

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "catalog/database.h"
#include "foundation/log_file.h"
#include "model/model_factory.h"

namespace benchsupport {

inline CDatabase& SampleCatalog() {
  static CLogFile log((RunFolder() / "bench.log").string(), false);
  static std::unique_ptr<CDatabase> db = [] {
    auto made = std::make_unique<CDatabase>(&log);
    InstallModelFactory(*made);
    if (!made->SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W"))
      made = std::make_unique<CDatabase>(&log);
    return made;
  }();
  return *db;
}

}  // namespace benchsupport
