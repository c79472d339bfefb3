/*
 * Turns the drawings named in icon.txt into square desktop icons. bakeIcons reads each "drawing"
 * line, makes its picture through the shared ImageRecipes, then asks iconAt for each size of
 * kIconSizes. iconAt enlarges the best fitting drawing by a whole number, centres it, and the
 * result is written as a PNG where the mask colour is see-through.
 */
#include "tools/baker/icons.h"

#include <algorithm>

#include "tools/baker/file_formats.h"
#include "tools/baker/text_source.h"

namespace bake {

const std::vector<int> kIconSizes = {16, 32, 48, 64, 128, 256};

Image iconAt(const std::vector<Image>& drawings, int size) {
  const Image* best = nullptr;
  int bestScale = 0, bestSide = 0;
  for (const Image& drawing : drawings) {
    const int side = std::max(drawing.width(), drawing.height());
    if (side == 0 || side > size) continue;
    const int scale = size / side;
    // A smaller enlarged side is skipped, but an equal one replaces the earlier pick, so ties go
    // to the later drawing. For 48 pixels, a 16-pixel drawing at scale 3 and a 24-pixel one at
    // scale 2 both reach 48, and the 24 wins.
    if (side * scale < bestSide) continue;
    best = &drawing, bestScale = scale, bestSide = side * scale;
  }
  if (!best) throw BakeError("no icon drawing fits in " + std::to_string(size) + " pixels");
  const Image big = scaled(*best, bestScale);
  // Odd leftovers round toward the top left: a 30-pixel result in 32 sits at offset 1.
  return placed(big, size, size, (size - big.width()) / 2, (size - big.height()) / 2);
}

void bakeIcons(const std::string& assetsDir, ImageRecipes& recipes, const std::string& iconsDir) {
  const std::string listPath = assetsDir + "/icon.txt";
  std::vector<Image> drawings;
  for (const auto& line : readLines(listPath)) {
    const auto words = splitWords(line.text);
    if (words.size() < 2 || words[0] != "drawing") line.fail("expected: drawing RECIPE");
    drawings.push_back(recipes.make(line, line.text.substr(line.text.find("drawing") + 7)));
  }
  if (drawings.empty()) throw BakeError(listPath + ": no drawing for the icon");
  for (int size : kIconSizes)
    writeFile(iconsDir + "/" + std::to_string(size) + ".png",
              encodePng(iconAt(drawings, size), true));
}

}  // namespace bake
