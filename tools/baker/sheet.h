// Pixel art drawn as character grids.
//
// A sheet file holds legends and images:
//
//   legend            a fresh legend: one character and one colour a line
//     . clear
//     K black
//   end
//   image cursor      the grid follows, one row a line, until "end"
//   ....K...
//   end
//   image A B C       several images side by side, cells split by blanks
//   .##. ###. .##.
//   end
//
// Each image takes the legend in force where it starts. All rows of an image
// have the same width, and every character must be in the legend. A '#' on
// its own starts a comment, so it cannot be a legend character; 'X' is the
// usual ink.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/baker/image.h"
#include "tools/baker/palette.h"

namespace bake {

class Sheet {
 public:
  static Sheet load(const std::string& path, const Palette& palette);

  // The image of that name; throws naming the sheet when there is none.
  const Image& image(const std::string& name) const;
  // Every image in the order the file draws them.
  const std::vector<Image>& inOrder() const { return ordered_; }

 private:
  std::string path_;
  std::map<std::string, std::size_t> index_;
  std::vector<Image> ordered_;
};

}  // namespace bake
