// Pictures: a BMP file read, written, read back (the written file must read and
// write again byte for byte), and painted on the recording context in every
// raster mode, whole when small and in part otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/dib.h"
#include "foundation/draw_context.h"
#include "fuzz/fuzz_support.h"

namespace {

// Painting decodes four bytes per pixel of the source; a part keeps huge
// pictures from costing more than the reader.
constexpr int kMaxPaintedSide = 256;

void PaintAll(const CDib& dib) {
  const int w = std::min(dib.GetWidth(), kMaxPaintedSide);
  const int h = std::min(dib.GetHeight(), kMaxPaintedSide);
  for (const bool highContrast : {false, true}) {
    foundation::CRecordingDrawContext dc(32, 32);
    dc.SetHighContrast(highContrast);
    dib.Paint(dc, {0, 0, 32, 32}, {0, 0, w, h});
    // A source reaching past the picture on every side, stretched and shrunk.
    dib.Paint(dc, {-5, -5, 7, 40}, {-3, -3, w + 3, h + 3});
    dib.Paint(dc, {1, 1, 2, 2}, {w / 2, h / 2, w, h});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CDib dib;
  // The first byte picks the name: rack pictures paint by other rules.
  const char* name = size > 0 && (data[0] & 1) != 0 ? "Rack42U.bmp" : "Server.bmp";
  if (dib.ReadFromMemory(fuzz::AsText(data, size), name) == 0) {
    fuzz::Check(!dib.IsValid() && dib.WriteToMemory().empty(), "a refused picture is empty");
    return 0;
  }
  PaintAll(dib);
  const std::string written = dib.WriteToMemory();
  CDib again;
  fuzz::Check(again.ReadFromMemory(written, name) == written.size(), "a written picture reads back");
  fuzz::Check(again.WriteToMemory() == written, "a picture read back writes the same file");
  fuzz::Check(again.GetWidth() == dib.GetWidth() && again.GetHeight() == dib.GetHeight(),
              "a picture read back has the same size");
  return 0;
}
