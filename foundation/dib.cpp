#include "foundation/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBmType = 19778;  // "BM"
constexpr std::uint32_t kMaskBytes = 12;  // red, green and blue masks
// Every length and offset of the format is a 32-bit field, so no larger file
// can be a BMP; checking first keeps a huge file from being read whole.
constexpr std::uintmax_t kMaxFileBytes = std::numeric_limits<std::uint32_t>::max();
// Painting takes four bytes per pixel, and a run-length coded header can claim
// any size in a few bytes: no picture of the program comes near this.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Offsets in the information header.
constexpr std::size_t kWidthAt = 4;
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kBitCountAt = 14;
constexpr std::size_t kCompressionAt = 16;
constexpr std::size_t kImageSizeAt = 20;
constexpr std::size_t kColoursUsedAt = 32;
constexpr std::size_t kMasksAt = 40;  // after a 40-byte header, or inside a larger one

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A mask must be one run of bits; an empty mask gives a channel of 0.
bool IsContiguous(std::uint32_t mask) {
  if (mask == 0) return true;
  const std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  const std::uint64_t v = (value & mask) >> shift;
  return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
}

bool IsRunLength(std::uint32_t compression) { return compression == kRle8 || compression == kRle4; }

// What the checked header says about the picture.
struct Layout {
  std::uint32_t headerBytes = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours = 0;
  std::uint32_t tableBytes = 0;
  std::uint32_t rowBytes = 0;
  std::uint32_t imageBytes = 0;
  std::uint32_t masks[3] = {0, 0, 0};
};

// Checks every header field against the file before anything is taken from
// it: a field that points or counts past the end makes the file invalid.
std::optional<Layout> CheckLayout(const std::uint8_t* file, std::size_t length) {
  if (length < kFileHeaderBytes || U16(file) != kBmType) return std::nullopt;
  const std::uint64_t offset = U32(file + 10);
  if (offset > length || offset < kFileHeaderBytes + kInfoHeaderBytes) return std::nullopt;
  const std::uint8_t* info = file + kFileHeaderBytes;
  const std::uint64_t infoRoom = offset - kFileHeaderBytes;

  Layout l;
  l.headerBytes = U32(info);
  if (l.headerBytes < kInfoHeaderBytes || l.headerBytes > infoRoom) return std::nullopt;
  l.width = static_cast<std::int32_t>(U32(info + kWidthAt));
  l.height = static_cast<std::int32_t>(U32(info + kHeightAt));
  if (l.width <= 0 || l.height == 0 || l.height == std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  l.bitsPerPixel = U16(info + kBitCountAt);
  l.compression = U32(info + kCompressionAt);
  switch (l.bitsPerPixel) {
    case 1: case 24:
      if (l.compression != kRgb) return std::nullopt;
      break;
    case 4: case 8:
      if (l.compression != kRgb && l.compression != (l.bitsPerPixel == 4 ? kRle4 : kRle8)) {
        return std::nullopt;
      }
      break;
    case 16: case 32:
      if (l.compression != kRgb && l.compression != kBitFields) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }

  // Masks follow a 40-byte header or sit inside a header that has room for them.
  if (l.compression == kBitFields && l.headerBytes != kInfoHeaderBytes &&
      l.headerBytes < kMasksAt + kMaskBytes) {
    return std::nullopt;
  }

  const std::uint32_t used = U32(info + kColoursUsedAt);
  l.colours = used != 0 ? used : (l.bitsPerPixel <= 8 ? (1u << l.bitsPerPixel) : 0u);
  const std::uint64_t maskBytes =
      (l.compression == kBitFields && l.headerBytes == kInfoHeaderBytes) ? kMaskBytes : 0;
  const std::uint64_t tableBytes = maskBytes + std::uint64_t{l.colours} * 4;
  if (l.headerBytes + tableBytes > infoRoom) return std::nullopt;
  l.tableBytes = static_cast<std::uint32_t>(tableBytes);

  if (l.compression == kBitFields) {
    for (int i = 0; i < 3; ++i) {
      l.masks[i] = U32(info + kMasksAt + 4 * i);
      if (!IsContiguous(l.masks[i])) return std::nullopt;
    }
  } else if (l.bitsPerPixel == 16) {
    l.masks[0] = 0x7C00;
    l.masks[1] = 0x03E0;
    l.masks[2] = 0x001F;
  } else if (l.bitsPerPixel == 32) {
    l.masks[0] = 0xFF0000;
    l.masks[1] = 0x00FF00;
    l.masks[2] = 0x0000FF;
  }

  const std::uint64_t rowBytes = (std::uint64_t{static_cast<std::uint32_t>(l.width)} * l.bitsPerPixel + 31) / 32 * 4;
  const std::uint64_t rows = l.height < 0 ? -static_cast<std::int64_t>(l.height) : l.height;
  if (std::uint64_t{static_cast<std::uint32_t>(l.width)} * rows > kMaxPixels) return std::nullopt;
  const std::uint64_t available = length - offset;
  if (IsRunLength(l.compression)) {
    // The codes run bottom-up only; their length is the header's image size
    // (the rest of the file when it is 0), kept as read so the file writes back.
    if (l.height < 0) return std::nullopt;
    const std::uint64_t stated = U32(info + kImageSizeAt);
    const std::uint64_t imageBytes = stated != 0 ? stated : available;
    if (imageBytes == 0 || imageBytes > available) return std::nullopt;
    l.imageBytes = static_cast<std::uint32_t>(imageBytes);
    return l;
  }
  if (rowBytes > available || rows > available / rowBytes) return std::nullopt;
  l.rowBytes = static_cast<std::uint32_t>(rowBytes);
  l.imageBytes = static_cast<std::uint32_t>(rowBytes * rows);
  return l;
}

// Walks run-length codes (8 bits: one index per byte; 4 bits: two per byte,
// high nibble first) from the bottom row up and hands `put` each pixel they
// set as (x, row from the bottom, colour index). False as soon as a run, an
// absolute run or a delta would leave the picture, or a code is cut short;
// `put` never sees a pixel outside it. Codes that stop without the
// end-of-picture marker end the picture there; pixels they skip stay unset.
template <class Put>
bool WalkRunLengthCodes(std::span<const std::uint8_t> codes, int bitsPerPixel, std::uint32_t width,
                        std::uint32_t height, Put&& put) {
  const auto indexAt = [bitsPerPixel](std::uint8_t byte, std::uint32_t k) -> std::uint8_t {
    if (bitsPerPixel == 8) return byte;
    return static_cast<std::uint8_t>((k & 1) == 0 ? byte >> 4 : byte & 0xF);
  };
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::size_t at = 0;
  while (at + 2 <= codes.size()) {
    const std::uint8_t count = codes[at];
    const std::uint8_t value = codes[at + 1];
    at += 2;
    if (count > 0) {  // a run of one byte's indices
      if (y >= height || x + count > width) return false;
      for (std::uint32_t k = 0; k < count; ++k) put(x + k, y, indexAt(value, k));
      x += count;
    } else if (value == 0) {  // end of line; past the last row it sets nothing
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // delta: right and up
      if (at + 2 > codes.size()) return false;
      x += codes[at];
      y += codes[at + 1];
      at += 2;
      if (x > width || y > height) return false;
    } else {  // absolute run of `value` indices, padded to 16 bits
      const std::size_t bytes = bitsPerPixel == 8 ? value : (value + 1u) / 2;
      if (at + bytes > codes.size() || y >= height || x + value > width) return false;
      for (std::uint32_t k = 0; k < value; ++k) {
        put(x + k, y, indexAt(codes[at + (bitsPerPixel == 8 ? k : k / 2)], k));
      }
      x += value;
      at += bytes + (bytes & 1);
    }
  }
  return true;
}

// Rack pictures are named after the rack ("Rack…", or "Tars…" for that maker's
// racks); the test is on the exact case.
bool IsRackName(std::string_view path) {
  const std::string name = platform::BaseName(path);
  const std::string_view first = std::string_view(name).substr(0, 4);
  return first == "Rack" || first == "Tars";
}

}  // namespace

void CDib::Clear() { *this = CDib(); }

std::uint32_t CDib::Read(const std::string& path) {
  Clear();
  rack_ = IsRackName(path);
  const std::string real = platform::ResolvePath(path);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(real, ec);
  if (ec || size > kMaxFileBytes) return 0;
  std::ifstream in(real, std::ios::binary);
  if (!in) return 0;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return 0;
  return ReadFromMemory(bytes, path);
}

std::uint32_t CDib::ReadFromMemory(std::string_view bytes, std::string_view fileName) {
  Clear();
  rack_ = IsRackName(fileName);
  if (bytes.size() > kMaxFileBytes) return 0;
  const auto* file = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::optional<Layout> l = CheckLayout(file, bytes.size());
  if (!l) return 0;

  const std::uint8_t* info = file + kFileHeaderBytes;
  const std::uint8_t* pixels = file + U32(file + 10);
  if (IsRunLength(l->compression) &&
      !WalkRunLengthCodes(std::span(pixels, l->imageBytes), l->bitsPerPixel,
                          static_cast<std::uint32_t>(l->width), static_cast<std::uint32_t>(l->height),
                          [](std::uint64_t, std::uint64_t, std::uint8_t) {})) {
    return 0;
  }
  info_.assign(info, info + l->headerBytes + l->tableBytes);
  bits_.assign(pixels, pixels + l->imageBytes);
  width_ = l->width;
  height_ = l->height;
  bitsPerPixel_ = l->bitsPerPixel;
  compression_ = l->compression;
  colours_ = l->colours;
  headerBytes_ = l->headerBytes;
  tableBytes_ = l->tableBytes;
  rowBytes_ = l->rowBytes;
  std::copy(std::begin(l->masks), std::end(l->masks), masks_);

  // The colour table is blue, green, red, reserved per entry.
  const std::uint8_t* table = info + l->headerBytes + (l->tableBytes - l->colours * 4);
  palette_.reserve(colours_);
  for (std::uint32_t i = 0; i < colours_; ++i) {
    const std::uint8_t* e = table + 4 * i;
    palette_.push_back(PaletteEntry{e[2], e[1], e[0], 0});
  }
  return static_cast<std::uint32_t>(bytes.size());
}

std::string CDib::WriteToMemory() const {
  if (!IsValid()) return {};
  const auto imageBytes = static_cast<std::uint32_t>(bits_.size());
  const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderBytes) + headerBytes_ + tableBytes_;
  std::string out;
  out.reserve(offset + imageBytes);
  PutU16(out, kBmType);
  PutU32(out, offset + imageBytes);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, offset);
  // The whole header goes out, also when it is larger than 40 bytes: the size
  // it declares must match what follows, or the file would not read back.
  const std::size_t infoAt = out.size();
  out.append(reinterpret_cast<const char*>(info_.data()), info_.size());
  std::string imageSize;
  PutU32(imageSize, imageBytes);
  out.replace(infoAt + kImageSizeAt, 4, imageSize);
  out.append(reinterpret_cast<const char*>(bits_.data()), bits_.size());
  return out;
}

std::uint32_t CDib::Write(const std::string& path) const {
  const std::string bytes = WriteToMemory();
  if (bytes.empty()) return 0;
  if (!platform::WriteFileAtomically(platform::ResolvePath(path), bytes)) return 0;
  return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t CDib::DecodePixel(const std::uint8_t* row, int x) const {
  const auto ux = static_cast<std::size_t>(x);
  std::uint32_t index = 0;
  switch (bitsPerPixel_) {
    case 1: index = (row[ux >> 3] >> (7 - (ux & 7))) & 1u; break;
    case 4: index = (row[ux >> 1] >> ((ux & 1) != 0 ? 0 : 4)) & 0xFu; break;
    case 8: index = row[ux]; break;
    case 16: {
      const std::uint32_t v = U16(row + 2 * ux);
      return (Channel(v, masks_[0]) << 16) | (Channel(v, masks_[1]) << 8) | Channel(v, masks_[2]);
    }
    case 24: return (std::uint32_t{row[3 * ux + 2]} << 16) | (std::uint32_t{row[3 * ux + 1]} << 8) | row[3 * ux];
    case 32: {
      const std::uint32_t v = U32(row + 4 * ux);
      return (Channel(v, masks_[0]) << 16) | (Channel(v, masks_[1]) << 8) | Channel(v, masks_[2]);
    }
    default: return 0;
  }
  return Colour(index);
}

std::uint32_t CDib::Colour(std::uint32_t index) const {
  // An index past the colour table has no colour; it shows black.
  if (index >= palette_.size()) return 0;
  const PaletteEntry& e = palette_[index];
  return (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
}

std::vector<std::uint32_t> CDib::Decode(const foundation::DrawRect& source) const {
  if (IsRunLength(compression_)) return DecodeRunLength(source);
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height()));
  const int rows = GetHeight();
  for (int y = source.top; y < source.bottom; ++y) {
    const int stored = height_ < 0 ? y : rows - 1 - y;  // bottom-up unless the height is negative
    const std::uint8_t* row = bits_.data() + static_cast<std::size_t>(stored) * rowBytes_;
    for (int x = source.left; x < source.right; ++x) out.push_back(DecodePixel(row, x));
  }
  return out;
}

std::vector<std::uint32_t> CDib::DecodeRunLength(const foundation::DrawRect& source) const {
  // Pixels the codes skip show the first colour of the table.
  const auto width = static_cast<std::size_t>(source.Width());
  std::vector<std::uint32_t> out(width * static_cast<std::size_t>(source.Height()), Colour(0));
  const auto rows = static_cast<std::uint32_t>(GetHeight());
  const auto put = [&](std::uint64_t x, std::uint64_t fromBottom, std::uint8_t index) {
    const auto px = static_cast<std::int64_t>(x);
    const auto py = static_cast<std::int64_t>(rows - 1 - fromBottom);
    if (px < source.left || px >= source.right || py < source.top || py >= source.bottom) return;
    out[static_cast<std::size_t>(py - source.top) * width +
        static_cast<std::size_t>(px - source.left)] = Colour(index);
  };
  // Checked when read, so the walk cannot fail here.
  WalkRunLengthCodes(bits_, bitsPerPixel_, static_cast<std::uint32_t>(width_), rows, put);
  return out;
}

int CDib::Paint(foundation::IDrawContext& dc, const foundation::DrawRect& dest,
                const foundation::DrawRect& source) const {
  if (!IsValid() || dest.IsEmpty() || source.IsEmpty()) return 0;
  const foundation::DrawRect cut{std::max(source.left, 0), std::max(source.top, 0),
                                 std::min(source.right, GetWidth()), std::min(source.bottom, GetHeight())};
  if (cut.IsEmpty()) return 0;
  // The destination shrinks with the source, so what is drawn keeps its place and scale.
  const auto scale = [](int d0, long long dExtent, int s, int s0, long long sExtent) {
    return static_cast<int>(d0 + (s - s0) * dExtent / sExtent);
  };
  const foundation::DrawRect target{
      scale(dest.left, dest.Width(), cut.left, source.left, source.Width()),
      scale(dest.top, dest.Height(), cut.top, source.top, source.Height()),
      scale(dest.left, dest.Width(), cut.right, source.left, source.Width()),
      scale(dest.top, dest.Height(), cut.bottom, source.top, source.Height())};
  if (target.IsEmpty()) return 0;

  foundation::RasterOp op = foundation::RasterOp::kSourceCopy;
  // A rack keeps its colours in high contrast on a light window, so that its
  // front stays readable; everything else is inverted.
  if (dc.IsHighContrast() && !(rack_ && !dc.IsWindowColourBlack())) {
    op = foundation::RasterOp::kNotSourceCopy;
  }
  const std::vector<std::uint32_t> pixels = Decode(cut);
  return dc.StretchPixels(target, foundation::PixelBlock{cut.Width(), cut.Height(), pixels}, op);
}

int CDib::Draw(foundation::IDrawContext& dc, const foundation::DrawRect& dest) const {
  return Paint(dc, dest, foundation::DrawRect{0, 0, GetWidth(), GetHeight()});
}
