// The drawing seam below the windows: what painting a picture asks of a device
// context, with no wx type, so that pictures paint the same on a window, a
// memory bitmap, a printer page or, in tests, a recording canvas.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace foundation {

/// A rectangle in the context's logical units; right and bottom are exclusive.
struct DrawRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const DrawRect&) const = default;
};

/// How source pixels reach the surface.
enum class RasterOp {
  kSourceCopy,     // as they are
  kNotSourceCopy,  // every colour inverted (the high-contrast look)
};

/// Pixels handed to a context: `width` × `height`, rows top-down, one
/// 0x00RRGGBB value per pixel.
struct PixelBlock {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t> pixels;
};

class IDrawContext {
 public:
  virtual ~IDrawContext() = default;
  /// Stretches the whole block onto `dest` colour on colour: each destination
  /// pixel takes the one source pixel it falls on, nothing is blended. Returns
  /// the number of source rows drawn; 0 when nothing was drawn (an empty
  /// destination or block, or a failure of the surface).
  virtual int StretchPixels(const DrawRect& dest, const PixelBlock& block, RasterOp op) = 0;
  /// True when the desktop asks for high contrast.
  virtual bool IsHighContrast() const = 0;
  /// True when the system's window background colour is black.
  virtual bool IsWindowColourBlack() const = 0;
};

/// A context for tests: remembers every stretch and renders it, nearest pixel
/// first, onto a canvas of its own that starts in one background colour.
class CRecordingDrawContext : public IDrawContext {
 public:
  struct Stretch {
    DrawRect dest;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // a copy of the block
    RasterOp op = RasterOp::kSourceCopy;
  };

  CRecordingDrawContext(int canvasWidth, int canvasHeight, std::uint32_t background = 0xFFFFFF);

  int StretchPixels(const DrawRect& dest, const PixelBlock& block, RasterOp op) override;
  bool IsHighContrast() const override { return highContrast_; }
  bool IsWindowColourBlack() const override { return windowBlack_; }

  void SetHighContrast(bool on) { highContrast_ = on; }
  void SetWindowColourBlack(bool black) { windowBlack_ = black; }

  const std::vector<Stretch>& stretches() const { return stretches_; }
  /// The canvas pixel (0x00RRGGBB); 0xFFFFFFFF outside the canvas.
  std::uint32_t PixelAt(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> canvas_;
  std::vector<Stretch> stretches_;
  bool highContrast_ = false;
  bool windowBlack_ = false;
};

}  // namespace foundation
