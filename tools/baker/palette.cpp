/*
 * Keeps named colours in a sorted map that starts with "clear" for the mask colour. load reads one
 * colour per line, and each line is either an alias of a colour already known or an explicit
 * value. add rejects duplicate names and the mask value. lookup resolves names or #rrggbb text.
 * members walks the sorted map to list the members of a dotted family.
 */
#include "tools/baker/palette.h"

#include <cstdlib>

namespace bake {

// Inserted directly because add refuses the mask value.
Palette::Palette() { colours_["clear"] = kClear; }

Palette Palette::load(const std::string& path) {
  Palette palette;
  for (const auto& line : readLines(path)) {
    auto words = splitWords(line.text);
    Colour colour;
    if (words.size() == 2) {
      // Two words make an alias of a name on an earlier line, or parse #rrggbb. A later name is
      // not yet known.
      colour = palette.lookup(line, words[1]);
    } else if (words.size() == 4) {
      int rgb[3];
      for (int i = 0; i < 3; ++i) {
        rgb[i] = parseInt(line, words[i + 1]);
        if (rgb[i] < 0 || rgb[i] > 255) line.fail("colour channels run from 0 to 255");
      }
      colour = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                static_cast<std::uint8_t>(rgb[2])};
    } else {
      line.fail("expected: name R G B, or name #rrggbb, or name other-name");
    }
    palette.add(line, words[0], colour);
  }
  return palette;
}

void Palette::add(const SourceLine& line, const std::string& name, Colour colour) {
  if (colours_.count(name)) line.fail("colour '" + name + "' is defined twice");
  if (colour == kClear)
    line.fail("'" + name + "' is the mask colour, which would be transparent; use 'clear'");
  colours_[name] = colour;
}

Colour Palette::lookup(const SourceLine& line, const std::string& ref) const {
  if (ref.size() == 7 && ref[0] == '#') {
    char* end = nullptr;
    // The parse must consume all six digits: "#102030" gives 0x102030, split into r 0x10, g 0x20
    // and b 0x30.
    unsigned long v = std::strtoul(ref.c_str() + 1, &end, 16);
    if (*end != '\0') line.fail("'" + ref + "' is not a #rrggbb colour");
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
  }
  auto it = colours_.find(ref);
  if (it == colours_.end()) line.fail("no colour named '" + ref + "' in the palette");
  return it->second;
}

std::vector<std::string> Palette::members(const std::string& family) const {
  std::vector<std::string> names;
  std::string prefix = family + ".";
  // Names sharing the prefix sort together in the map, so the walk starts at the first one and
  // stops at the first that does not match. Deeper names keep their remaining dots, as in "ink.x".
  for (auto it = colours_.lower_bound(prefix);
       it != colours_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    names.push_back(it->first.substr(prefix.size()));
  return names;
}

}  // namespace bake
