// The XML persistence base, through the test document class and its schema:
// a document loaded, written anew from what was read and the blocks kept, and
// read back (it must parse and give back the same components, connections,
// comment and kept blocks); the input is also imported as a buffered element.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/log_file.h"
#include "foundation/status_codes.h"
#include "foundation/xml_persist_elements.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_document.h"

namespace {

const std::string kSchemaDir = std::string(TOVRIN_SOURCE_DIR) + "/tests/foundation/fixtures/xml/";

// Every block kept from the first read is kept again, unchanged (the writer
// adds a creator of its own when none was kept).
bool SameKept(const CPreservedElements& first, const CPreservedElements& again) {
  for (const char* name : {"CREATED_BY", "OTHER_TOOL"}) {
    if (first.Contains(name) && first.Get(name) != again.Get(name)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::string path = fuzz::WriteScratch("doc/in.top", input);
  CPreservedElements kept;
  testsupport::CTestDocument read(nullptr, &fuzz::NullLog(), 1, &kept, kSchemaDir);
  const int status = read.Load(path);
  read.ReportLoadError(path);
  if (status != status::kNotParsed) {
    testsupport::CTestDocument written(nullptr, &fuzz::NullLog(), 1, &kept, kSchemaDir);
    written.comments = read.comments;
    written.components = read.components;
    written.connections = read.connections;
    const std::string out = fuzz::ScratchDir() + "doc/out.top";
    fuzz::Check(written.SaveFile(out) == status::kSaved, "what was read is written");
    CPreservedElements keptAgain;
    testsupport::CTestDocument back(nullptr, &fuzz::NullLog(), 1, &keptAgain, kSchemaDir);
    fuzz::Check(back.Load(out) == status::kLoaded, "a written document reads back");
    fuzz::Check(back.components == read.components && back.connections == read.connections,
                "components and connections survive a save");
    fuzz::Check(back.comments == read.comments, "the comment survives a save");
    fuzz::Check(SameKept(kept, keptAgain), "kept blocks survive a save");
  }
  CPreservedElements none;
  testsupport::CTestDocument buffer(nullptr, &fuzz::NullLog(), 1, &none, kSchemaDir);
  foundation::XmlDocument target = foundation::CreateXmlDocument("P");
  if (target != nullptr) buffer.ImportElementFromBuffer(target.get(), std::string(input));
  return 0;
}
