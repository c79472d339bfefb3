/*
 * Implements the Image type and the pure picture operations that recipes chain. Each operation
 * takes its inputs by const reference and returns a new Image, so a chain never disturbs the
 * source drawing. New canvases start as the mask colour, so pixels an operation does not write
 * stay clear. Operations that mix two pictures draw only ink, which lets clear areas show what
 * lies beneath.
 */
#include "tools/baker/image.h"

#include <stdexcept>

namespace bake {

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
  // Zero or negative sizes are rejected, which also catches a zero scale factor or a zero-sized
  // canvas or crop further down.
  if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
}

bool Image::operator==(const Image& o) const {
  return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
}

Image mirrored(const Image& in) {
  Image out(in.width(), in.height());
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) out.set(in.width() - 1 - x, y, in.at(x, y));
  return out;
}

Image scaled(const Image& in, int factor) {
  Image out(in.width() * factor, in.height() * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.set(x, y, in.at(x / factor, y / factor));
  return out;
}

Image smoothed(const Image& in) {
  Image out(in.width() * 2, in.height() * 2);
  // Neighbours beyond the edge read as clear, so an ink pixel on the border can have its outer
  // corners cut like any other.
  auto at = [&](int x, int y) { return in.inside(x, y) ? in.at(x, y) : kClear; };
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      const Colour p = in.at(x, y);
      const Colour up = at(x, y - 1), right = at(x + 1, y), left = at(x - 1, y),
                   down = at(x, y + 1);
      // Each quarter takes the colour of its two neighbours when they agree
      // and the other two do not: a staircase becomes a straight diagonal.
      out.set(2 * x, 2 * y, left == up && left != down && up != right ? up : p);
      out.set(2 * x + 1, 2 * y, up == right && up != left && right != down ? right : p);
      out.set(2 * x, 2 * y + 1, down == left && down != right && left != up ? left : p);
      out.set(2 * x + 1, 2 * y + 1, right == down && right != up && down != left ? down : p);
    }
  return out;
}

Image rolled(const Image& in, int dx, int dy) {
  Image out(in.width(), in.height());
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      // Adding the width once more after the first modulo makes negative shifts wrap instead of
      // giving a negative index. With width 8, x 1 and dx -3: -2 % 8 is -2, plus 8 is 6, and 6 % 8
      // is 6.
      int tx = ((x + dx) % in.width() + in.width()) % in.width();
      int ty = ((y + dy) % in.height() + in.height()) % in.height();
      out.set(tx, ty, in.at(x, y));
    }
  return out;
}

Image placed(const Image& in, int width, int height, int x, int y) {
  return overlaid(Image(width, height), in, x, y);
}

Image cropped(const Image& in, int x, int y, int width, int height) {
  Image out(width, height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (in.inside(x + col, y + row)) out.set(col, row, in.at(x + col, y + row));
  return out;
}

Image overlaid(const Image& base, const Image& top, int x, int y) {
  // Starting from a copy of base means clear pixels of top leave base untouched, and anything off
  // the canvas is clipped.
  Image out = base;
  for (int row = 0; row < top.height(); ++row)
    for (int col = 0; col < top.width(); ++col)
      if (top.ink(col, row) && out.inside(x + col, y + row))
        out.set(x + col, y + row, top.at(col, row));
  return out;
}

Image joined(const std::vector<Image>& parts) {
  if (parts.empty()) throw std::invalid_argument("nothing to join");
  int width = 0;
  for (const auto& part : parts) {
    if (part.height() != parts.front().height())
      throw std::invalid_argument("joined pictures differ in height");
    width += part.width();
  }
  Image out(width, parts.front().height());
  int x = 0;
  for (const auto& part : parts) {
    // Each part lands at the running x, the sum of the widths before it, on a clear canvas exactly
    // as wide as all parts together.
    out = overlaid(out, part, x, 0);
    x += part.width();
  }
  return out;
}

Image recoloured(const Image& in, const std::vector<Colour>& from, const std::vector<Colour>& to) {
  Image out = in;
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      for (std::size_t i = 0; i < from.size(); ++i)
        if (in.at(x, y) == from[i]) {
          out.set(x, y, to[i]);
          break;
        }
  return out;
}

Image tinted(const Image& in, Colour toward, int percent) {
  auto mix = [percent](int a, int b) {
    // Weighted average rounded half up by the +50. Channel 200 toward 0 at 25 percent gives
    // (200*75 + 50) / 100 = 150.
    return static_cast<std::uint8_t>((a * (100 - percent) + b * percent + 50) / 100);
  };
  Image out = in;
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      if (!in.ink(x, y)) continue;
      Colour c = in.at(x, y);
      Colour t{mix(c.r, toward.r), mix(c.g, toward.g), mix(c.b, toward.b)};
      // A blend that lands exactly on the mask colour would punch a hole.
      if (t == kClear) t.g = 1;
      out.set(x, y, t);
    }
  return out;
}

Image shadowed(const Image& in, Colour shade, int dx, int dy) {
  Image out = in;
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x)
      if (in.ink(x, y) && in.inside(x + dx, y + dy) && !in.ink(x + dx, y + dy))
        out.set(x + dx, y + dy, shade);
  return out;
}

}  // namespace bake
