// An RGB picture and the operations that turn one drawing into its variants.
#pragma once

#include <cstdint>
#include <vector>

namespace bake {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Colour& o) const { return !(*this == o); }
};

// The game's mask colour: pixels of it are not drawn.
constexpr Colour kClear{255, 0, 255};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Colour fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  Colour at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void set(int x, int y, Colour c) { pixels_[static_cast<std::size_t>(y) * width_ + x] = c; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool ink(int x, int y) const { return at(x, y) != kClear; }
  bool operator==(const Image& o) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

// Left-right mirror: a left-facing frame from a right-facing one.
Image mirrored(const Image& in);

// Every pixel becomes a factor x factor block.
Image scaled(const Image& in, int factor);

// Doubles the size the way pixel artists would by hand: flat areas become
// 2x2 blocks, but the corners of diagonal steps are filled in and the outer
// corners of blocks cut off, so curves and slopes drawn at half size come out
// round rather than jagged. Outside the picture counts as clear.
Image smoothed(const Image& in);

// Circular shift by (dx, dy): one animation phase of a repeating tile.
Image rolled(const Image& in, int dx, int dy);

// A clear canvas of the given size with the picture drawn at (x, y), clipped.
Image placed(const Image& in, int width, int height, int x, int y);

// The part of the picture inside the rectangle.
Image cropped(const Image& in, int x, int y, int width, int height);

// Draws the ink of top over base at (x, y); clear pixels of top let base show.
Image overlaid(const Image& base, const Image& top, int x, int y);

// Pictures of equal height side by side, left to right.
Image joined(const std::vector<Image>& parts);

// Replaces every pixel of colour from[i] with to[i] (all at once, so swaps work).
Image recoloured(const Image& in, const std::vector<Colour>& from, const std::vector<Colour>& to);

// Blends the ink toward a colour by percent (0..100); clear stays clear.
Image tinted(const Image& in, Colour toward, int percent);

// Puts a copy of the ink's silhouette in the given colour at (dx, dy) behind
// the ink, on clear pixels only: a drop shadow or, repeated, an outline.
Image shadowed(const Image& in, Colour shade, int dx, int dy);

}  // namespace bake
