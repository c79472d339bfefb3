// Named colours shared by every drawing.
//
// The palette file has one colour a line: a name and either "R G B" or
// "#rrggbb". Names may be grouped in families with a dot ("font.red.ink",
// "font.red.shade"), and a family can stand in for another one of the same
// members: that is how one glyph drawing yields four coloured strips.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/baker/image.h"
#include "tools/baker/text_source.h"

namespace bake {

class Palette {
 public:
  // The mask colour is always there under the name "clear"; no other name
  // may use its value, or that colour would turn transparent in the game.
  Palette();
  static Palette load(const std::string& path);

  // Adds a colour; throws at the line on a duplicate name or the mask value.
  void add(const SourceLine& line, const std::string& name, Colour colour);

  // A palette name or "#rrggbb"; reports an unknown one at the line.
  Colour lookup(const SourceLine& line, const std::string& ref) const;

  // The member names of a family ("font.red" has "ink" and "shade"), sorted.
  std::vector<std::string> members(const std::string& family) const;

 private:
  std::map<std::string, Colour> colours_;
};

}  // namespace bake
