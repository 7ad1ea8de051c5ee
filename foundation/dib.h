// A picture in the BMP format: read from a file or a buffer, written back, and
// painted stretched through a drawing context. Every picture of the program
// (catalog fronts, rack, ruler and status pictures, report logos) is one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/draw_context.h"

/// Holds no picture, or one whose header fields were all checked against the
/// file it came from: uncompressed 1, 4, 8, 16, 24 or 32 bits per pixel
/// (16 and 32 also with colour masks), rows bottom-up or top-down, or 4 and 8
/// bits run-length coded (bottom-up, every code checked to stay inside the
/// picture). A plain value: copies are independent, so a cache may own its
/// pictures outright.
class CDib {
 public:
  /// One palette entry, made from the colour table.
  struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    bool operator==(const PaletteEntry&) const = default;
  };

  CDib() = default;

  /// Replaces the picture with the BMP file at `path` (a program path, resolved
  /// here). Returns the bytes read, the file's length; 0 when the file cannot
  /// be read or is no valid BMP, and the object then holds no picture. The
  /// rack-picture flag follows the file name either way.
  std::uint32_t Read(const std::string& path);
  /// As `Read`, from the bytes of a BMP file; `fileName` (its path may be
  /// included) sets the rack-picture flag.
  std::uint32_t ReadFromMemory(std::string_view bytes, std::string_view fileName);

  /// Writes the picture as a BMP file (replacing `path` atomically). Returns
  /// the bytes written; 0 when there is no picture or the file cannot be written.
  std::uint32_t Write(const std::string& path) const;
  /// The BMP file of the picture; empty when there is none.
  std::string WriteToMemory() const;

  /// Paints the `source` part of the picture (pixels, origin top-left)
  /// stretched onto `dest`. In high contrast the picture is inverted, unless it
  /// is a rack picture on a window background that is not black. A source
  /// reaching past the picture is cut to it, and the destination with it.
  /// Returns the scan lines drawn; 0 without a picture or with nothing to draw.
  int Paint(foundation::IDrawContext& dc, const foundation::DrawRect& dest,
            const foundation::DrawRect& source) const;
  /// Paints the whole picture stretched onto `dest`.
  int Draw(foundation::IDrawContext& dc, const foundation::DrawRect& dest) const;

  /// True when a picture is held.
  bool IsValid() const { return !bits_.empty(); }
  /// Forgets the picture and the flag.
  void Clear();

  /// Pixels; 0 without a picture. The height is positive also for top-down rows.
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_ < 0 ? -height_ : height_; }
  int GetBitsPerPixel() const { return bitsPerPixel_; }
  /// Entries of the colour table (0 when it has none).
  std::uint32_t GetNumColours() const { return colours_; }
  /// Set when the file name begins with "Rack" or "Tars" (exact case).
  bool IsRackPicture() const { return rack_; }

  /// The pixel rows as stored (each a multiple of 4 bytes), or the run-length
  /// codes as read; empty without a picture.
  std::span<const std::uint8_t> GetBits() const { return bits_; }
  /// The information header, the colour masks when they follow it, and the
  /// colour table; empty without a picture.
  std::span<const std::uint8_t> GetBitmapInfo() const { return info_; }
  /// The palette made from the colour table; empty when there is none.
  const std::vector<PaletteEntry>& GetPalette() const { return palette_; }

 private:
  // The source rectangle's pixels as 0x00RRGGBB, rows top-down.
  std::vector<std::uint32_t> Decode(const foundation::DrawRect& source) const;
  std::vector<std::uint32_t> DecodeRunLength(const foundation::DrawRect& source) const;
  std::uint32_t DecodePixel(const std::uint8_t* row, int x) const;
  // The colour-table entry as 0x00RRGGBB; black past the table.
  std::uint32_t Colour(std::uint32_t index) const;

  std::vector<std::uint8_t> bits_;
  std::vector<std::uint8_t> info_;
  std::vector<PaletteEntry> palette_;
  bool rack_ = false;

  // Read off the checked header.
  int width_ = 0;
  int height_ = 0;  // negative for top-down rows
  int bitsPerPixel_ = 0;
  std::uint32_t compression_ = 0;
  std::uint32_t colours_ = 0;
  std::uint32_t headerBytes_ = 0;
  std::uint32_t tableBytes_ = 0;  // masks and colour table after the header
  std::uint32_t rowBytes_ = 0;  // 0 for run-length codes
  std::uint32_t masks_[3] = {0, 0, 0};  // red, green, blue, for 16 and 32 bits
};
