// The drawing seam below the windows: what painting a picture asks of a device
// context, with no wx type, so that pictures paint the same on a window, a
// memory bitmap, a printer page or, in tests, a recording canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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
  /// True when left ≤ x < right and top ≤ y < bottom.
  bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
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

/// Where a line of text sits across its rectangle.
enum class TextAlign { kLeft, kCentre, kRight };

class IDrawContext {
 public:
  virtual ~IDrawContext() = default;
  /// Stretches the whole block onto `dest` colour on colour: each destination
  /// pixel takes the one source pixel it falls on, nothing is blended. Returns
  /// the number of source rows drawn; 0 when nothing was drawn (an empty
  /// destination or block, or a failure of the surface).
  virtual int StretchPixels(const DrawRect& dest, const PixelBlock& block, RasterOp op) = 0;
  /// Frames `rect` with a line one unit wide along the inside of its edges, in
  /// `colour` (0x00RRGGBB); nothing for an empty rectangle.
  virtual void FrameRect(const DrawRect& rect, std::uint32_t colour) = 0;
  /// Writes `text` (UTF-8) as one line along the top of `rect`, placed across
  /// it by `align`, in `colour`; what passes the rectangle is cut off.
  virtual void DrawText(const DrawRect& rect, std::string_view text, TextAlign align,
                        std::uint32_t colour) = 0;
  /// True when the desktop asks for high contrast.
  virtual bool IsHighContrast() const = 0;
  /// True when the system's window background colour is black.
  virtual bool IsWindowColourBlack() const = 0;
  /// True when the surface is a printer page; screens and bitmaps answer false.
  virtual bool IsPrinting() const { return false; }
};

/// A context for tests: remembers every stretch, frame and text in the order
/// drawn, and renders stretches (nearest pixel) and frames onto a canvas of its
/// own that starts in one background colour; texts are only recorded.
class CRecordingDrawContext : public IDrawContext {
 public:
  struct Stretch {
    DrawRect dest;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // a copy of the block
    RasterOp op = RasterOp::kSourceCopy;
  };
  struct Frame {
    DrawRect rect;
    std::uint32_t colour = 0;
  };
  struct Text {
    DrawRect rect;
    std::string text;
    TextAlign align = TextAlign::kLeft;
    std::uint32_t colour = 0;
  };
  /// One drawing call: which kind, and its index in the list of that kind.
  enum class Kind { kStretch, kFrame, kText };
  struct Call {
    Kind kind;
    std::size_t index;
  };

  CRecordingDrawContext(int canvasWidth, int canvasHeight, std::uint32_t background = 0xFFFFFF);

  int StretchPixels(const DrawRect& dest, const PixelBlock& block, RasterOp op) override;
  void FrameRect(const DrawRect& rect, std::uint32_t colour) override;
  void DrawText(const DrawRect& rect, std::string_view text, TextAlign align,
                std::uint32_t colour) override;
  bool IsHighContrast() const override { return highContrast_; }
  bool IsWindowColourBlack() const override { return windowBlack_; }
  bool IsPrinting() const override { return printing_; }

  void SetHighContrast(bool on) { highContrast_ = on; }
  void SetWindowColourBlack(bool black) { windowBlack_ = black; }
  void SetPrinting(bool printing) { printing_ = printing; }

  const std::vector<Stretch>& stretches() const { return stretches_; }
  const std::vector<Frame>& frames() const { return frames_; }
  const std::vector<Text>& texts() const { return texts_; }
  /// Every call in the order drawn.
  const std::vector<Call>& calls() const { return calls_; }
  /// The canvas pixel (0x00RRGGBB); 0xFFFFFFFF outside the canvas.
  std::uint32_t PixelAt(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> canvas_;
  void Plot(int x, int y, std::uint32_t value);

  std::vector<Stretch> stretches_;
  std::vector<Frame> frames_;
  std::vector<Text> texts_;
  std::vector<Call> calls_;
  bool highContrast_ = false;
  bool windowBlack_ = false;
  bool printing_ = false;
};

}  // namespace foundation
