// How each picture is made: a source drawing and a chain of operations.
//
// A recipe is written as stages separated by '|':
//
//   sprites/brisel.txt:right1 | over sprites/brisel.txt:net 0 0 | mirror
//
// The first stage is the source:
//   SHEET:IMAGE        one image of a sheet (path relative to the assets folder)
//   strip SHEET        every image of the sheet side by side, in file order
//   @NAME              a recipe defined earlier under that name
// Then any number of operations:
//   mirror             left-right mirror
//   scale N            each pixel becomes an N x N block
//   smooth             doubles the size, rounding off diagonal steps
//   roll DX DY         circular shift, for the phases of a moving tile
//   canvas W H X Y     a clear W x H canvas with the picture at (X, Y)
//   crop X Y W H       keep that rectangle
//   over SOURCE X Y    draw the ink of another source on top at (X, Y)
//   swap FROM TO       colour FROM becomes TO; with two palette families,
//                      each member of FROM becomes the same member of TO
//   tint COLOUR P      blend the ink P percent toward COLOUR
//   shadow COLOUR DX DY  the ink's silhouette in COLOUR at (DX, DY), behind it
//   outline COLOUR     a one-pixel ring in COLOUR around the ink
#pragma once

#include <map>
#include <string>

#include "tools/baker/image.h"
#include "tools/baker/palette.h"
#include "tools/baker/sheet.h"
#include "tools/baker/text_source.h"

namespace bake {

class ImageRecipes {
 public:
  ImageRecipes(std::string assetsDir, const Palette& palette);

  // Makes the picture a recipe describes; faults are reported at the line.
  Image make(const SourceLine& line, const std::string& recipe);

  // Gives a recipe a name for later "@NAME" sources.
  void define(const SourceLine& line, const std::string& name, const std::string& recipe);

 private:
  Image source(const SourceLine& line, const std::string& ref);
  const Sheet& sheet(const SourceLine& line, const std::string& path);
  Image apply(const SourceLine& line, const Image& in, const std::vector<std::string>& words);

  std::string assetsDir_;
  const Palette& palette_;
  std::map<std::string, Sheet> sheets_;
  std::map<std::string, Image> defined_;
};

}  // namespace bake
