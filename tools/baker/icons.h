// The game's icons, drawn from its own art at the sizes desktops look for:
// PNG files for the desktop, and a C++ source for the game's window.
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

// The desktop icon sizes, in pixels a side.
extern const std::vector<int> kIconSizes;

// The sizes the game's window carries, smallest first: the ones window
// managers show in title bars, task bars and window switchers.
extern const std::vector<int> kWindowIconSizes;

// The drawings of the icon list, in its order. Throws BakeError on a fault
// in the list or when it has no drawing.
std::vector<Image> iconDrawings(const std::string& assetsDir, ImageRecipes& recipes);

// The square icon of `size` from the drawings, in the order the list gives
// them: the one that comes out largest at a whole-number scale, the later one
// on a tie (the finer drawing goes last). A drawing larger than the square
// is never used; throws BakeError when none fits.
Image iconAt(const std::vector<Image>& drawings, int size);

// Writes ICONS_DIR/N.png, with transparency, for every size of kIconSizes.
// Throws BakeError on a fault.
void writeDesktopIcons(const std::vector<Image>& drawings, const std::string& iconsDir);

// The C++ source that defines kWindowIcon and kWindowIconLength
// (data/window_icon.h): iconAt at every size of kWindowIconSizes, the mask
// colour see-through as in the desktop's PNGs.
std::string windowIconSource(const std::vector<Image>& drawings);

}  // namespace bake
