/*
 * Builds pictures from recipe text: a source stage, then operations separated by '|'. make parses
 * the stages and resolves the source to an earlier @NAME, one image of a sheet, or a whole sheet
 * joined as a strip. It then folds each later stage through apply, which maps a word and its
 * operands onto the functions of image.h. Sheets are loaded once and cached by path, and named
 * recipes are stored when defined. Faults are reported at the SourceLine that holds the recipe.
 */
#include "tools/baker/image_recipe.h"

#include <sstream>

namespace bake {

namespace {

// getline gives no piece after a trailing '|', and none at all for an empty recipe. A blank piece
// between two bars is kept and later rejected as an empty stage.
std::vector<std::string> splitStages(const std::string& recipe) {
  std::vector<std::string> stages;
  std::string stage;
  std::istringstream in(recipe);
  while (std::getline(in, stage, '|')) stages.push_back(stage);
  return stages;
}

}  // namespace

ImageRecipes::ImageRecipes(std::string assetsDir, const Palette& palette)
    : assetsDir_(std::move(assetsDir)), palette_(palette) {}

Image ImageRecipes::make(const SourceLine& line, const std::string& recipe) {
  auto stages = splitStages(recipe);
  if (stages.empty()) line.fail("empty recipe");
  auto first = splitWords(stages[0]);
  Image image;
  // A single word is a sheet image or @NAME; "strip SHEET" joins every image of the sheet left to
  // right in the sheet's order.
  if (first.size() == 1) {
    image = source(line, first[0]);
  } else if (first.size() == 2 && first[0] == "strip") {
    image = joined(sheet(line, first[1]).inOrder());
  } else {
    line.fail("a recipe starts with SHEET:IMAGE, 'strip SHEET' or @NAME");
  }
  for (std::size_t i = 1; i < stages.size(); ++i) {
    auto words = splitWords(stages[i]);
    if (words.empty()) line.fail("empty stage between '|'");
    // Image operations signal bad sizes with invalid_argument; this turns them into a fault at the
    // recipe line, prefixed with the operation's word.
    try {
      image = apply(line, image, words);
    } catch (const std::invalid_argument& e) {
      line.fail("'" + words[0] + "': " + e.what());
    }
  }
  return image;
}

void ImageRecipes::define(const SourceLine& line, const std::string& name,
                          const std::string& recipe) {
  if (defined_.count(name)) line.fail("'" + name + "' is defined twice");
  // The picture is made now, so a later @NAME use gets this finished image rather than the recipe
  // text again.
  defined_[name] = make(line, recipe);
}

Image ImageRecipes::source(const SourceLine& line, const std::string& ref) {
  if (ref[0] == '@') {
    auto it = defined_.find(ref.substr(1));
    if (it == defined_.end()) line.fail("'" + ref + "' is not defined above this line");
    return it->second;
  }
  // The last colon splits the reference, so a sheet path may contain colons but an image name may
  // not.
  auto colon = ref.rfind(':');
  if (colon == std::string::npos) line.fail("'" + ref + "' should be SHEET:IMAGE or @NAME");
  const Sheet& from = sheet(line, ref.substr(0, colon));
  try {
    return from.image(ref.substr(colon + 1));
  } catch (const BakeError& e) {
    line.fail(e.what());
  }
}

const Sheet& ImageRecipes::sheet(const SourceLine& line, const std::string& path) {
  auto it = sheets_.find(path);
  if (it != sheets_.end()) return it->second;
  try {
    // The std::map node holds the Sheet, so the returned reference stays valid as more sheets are
    // added. A load that fails is not cached.
    return sheets_.emplace(path, Sheet::load(assetsDir_ + "/" + path, palette_)).first->second;
  } catch (const BakeError& e) {
    // Faults inside the sheet already name their own line; say who asked.
    throw BakeError(std::string(e.what()) + "\n  (used at " + line.file + ":" +
                    std::to_string(line.number) + ")");
  }
}

Image ImageRecipes::apply(const SourceLine& line, const Image& in,
                          const std::vector<std::string>& words) {
  const std::string& op = words[0];
  // count is the number of operands after the operation word, so "scale 2" has words.size() of 2
  // and expects 1.
  auto expect = [&](std::size_t count, const char* usage) {
    if (words.size() != count + 1) line.fail(std::string("usage: ") + usage);
  };
  auto num = [&](std::size_t i) { return parseInt(line, words[i]); };

  if (op == "mirror") {
    expect(0, "mirror");
    return mirrored(in);
  }
  if (op == "scale") {
    expect(1, "scale N");
    if (num(1) < 1) line.fail("scale needs a factor of 1 or more");
    return scaled(in, num(1));
  }
  if (op == "smooth") {
    expect(0, "smooth");
    return smoothed(in);
  }
  if (op == "roll") {
    expect(2, "roll DX DY");
    return rolled(in, num(1), num(2));
  }
  if (op == "canvas") {
    expect(4, "canvas W H X Y");
    return placed(in, num(1), num(2), num(3), num(4));
  }
  if (op == "crop") {
    expect(4, "crop X Y W H");
    return cropped(in, num(1), num(2), num(3), num(4));
  }
  if (op == "over") {
    expect(3, "over SOURCE X Y");
    return overlaid(in, source(line, words[1]), num(2), num(3));
  }
  if (op == "swap") {
    expect(2, "swap FROM TO");
    std::vector<Colour> from, to;
    auto fromMembers = palette_.members(words[1]);
    // A word with no dotted members is a single colour. Otherwise both words must be families with
    // the same sorted member list, and each member maps to its namesake: "font.red" to "font.blue"
    // pairs font.red.ink with font.blue.ink and font.red.shade with font.blue.shade.
    if (fromMembers.empty()) {
      from.push_back(palette_.lookup(line, words[1]));
      to.push_back(palette_.lookup(line, words[2]));
    } else {
      if (palette_.members(words[2]) != fromMembers)
        line.fail("colour families '" + words[1] + "' and '" + words[2] +
                  "' have different members");
      for (const auto& m : fromMembers) {
        from.push_back(palette_.lookup(line, words[1] + "." + m));
        to.push_back(palette_.lookup(line, words[2] + "." + m));
      }
    }
    return recoloured(in, from, to);
  }
  if (op == "tint") {
    expect(2, "tint COLOUR PERCENT");
    int percent = num(2);
    if (percent < 0 || percent > 100) line.fail("tint takes a percentage from 0 to 100");
    return tinted(in, palette_.lookup(line, words[1]), percent);
  }
  if (op == "shadow") {
    expect(3, "shadow COLOUR DX DY");
    return shadowed(in, palette_.lookup(line, words[1]), num(2), num(3));
  }
  if (op == "outline") {
    expect(1, "outline COLOUR");
    const Colour c = palette_.lookup(line, words[1]);
    // Four one-pixel shadows, all taken from the original silhouette so the
    // ring is one pixel thick and follows every notch.
    Image out = in;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Each shadow comes from the untouched input and sits behind the result so far. A lone ink
    // pixel at (2,2) gains ring pixels at (3,2), (1,2), (2,3) and (2,1), with the diagonals left
    // clear.
    for (const auto& s : steps) out = overlaid(shadowed(in, c, s[0], s[1]), out, 0, 0);
    return out;
  }
  line.fail("unknown operation '" + op + "'");
}

}  // namespace bake
