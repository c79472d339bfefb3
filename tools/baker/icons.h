// The desktop icon, drawn from the game's own art at the sizes desktops look
// for.
//
// The icon list (icon.txt in the assets folder) gives one or more drawings,
// each an image recipe (image_recipe.h) after the word "drawing":
//
//   drawing sprites/brisel.txt:forward | outline outline
//
// Pixel art only stays crisp at whole-number scales, so each size takes the
// drawing and the scale that fill the most of the square, centred on a clear
// background.
#pragma once

#include <string>
#include <vector>

#include "tools/baker/image.h"
#include "tools/baker/image_recipe.h"

namespace bake {

// The icon sizes, in pixels a side.
extern const std::vector<int> kIconSizes;

// The square icon of `size` from the drawings, in the order the list gives
// them: the one that comes out largest at a whole-number scale, the later one
// on a tie (the finer drawing goes last). A drawing larger than the square
// is never used; throws BakeError when none fits.
Image iconAt(const std::vector<Image>& drawings, int size);

// Writes ICONS_DIR/N.png, with transparency, for every size of kIconSizes,
// from the drawings of the icon list. Throws BakeError on a fault.
void bakeIcons(const std::string& assetsDir, ImageRecipes& recipes, const std::string& iconsDir);

}  // namespace bake
