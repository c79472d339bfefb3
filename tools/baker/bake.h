// Bakes every data file of the game from the assets folder.
//
// The bake list (files.txt in the assets folder) has one output a line, a path
// under the run folder followed by how it is made:
//
//   define brisel_right1  sprites/brisel.txt:right1 | scale 2
//   sprites/brisel/briselleft1.bmp   @brisel_right1 | mirror
//   sound/toy.wav                    sound/toy.txt
//   music/mainlevel.mp3              music/mainlevel.txt
//
// A .bmp takes an image recipe (image_recipe.h), a .wav a sound recipe and an
// .mp3 a score (audio_recipes.h). The list must name exactly the files the game
// checks for at start-up, so a forgotten or misspelt file stops the bake.
#pragma once

#include <string>

namespace bake {

struct BakeOptions {
  std::string assetsDir;
  std::string runDir;
  std::string contactSheet;  // PNG of every picture at 2x for review; empty: none
  std::string iconsDir;      // where the desktop icons go (icons.h); empty: none
  std::string windowIcon;    // the C++ source of the window's icon (icons.h); empty: none
};

// Writes all files; throws BakeError on the first fault. Returns the count.
int bakeAll(const BakeOptions& options);

}  // namespace bake
