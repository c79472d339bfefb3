/*
 * Bakes the game's data files from the bake list, which bakeAll reads twice. The first pass
 * gathers output names, refusing duplicates and comparing them both ways with data_files::kPaths,
 * before any file is written. The second pass handles lines in order: define lines register named
 * image recipes in ImageRecipes, and each output is built by its extension, .bmp from an image
 * recipe, .wav from renderSound, .mp3 from renderScore and encodeMp3, and written under the run
 * folder. The bitmaps may then be laid out on a PNG contact sheet, and icons drawn from the same
 * image recipes.
 */
#include "tools/baker/bake.h"

#include <algorithm>
#include <set>

#include "data/data_files.h"
#include "tools/baker/audio_recipes.h"
#include "tools/baker/file_formats.h"
#include "tools/baker/icons.h"
#include "tools/baker/image_recipe.h"
#include "tools/baker/mp3.h"
#include "tools/baker/palette.h"

namespace bake {

namespace {

// The game sizes its music stream buffer from the file length: a twentieth of
// it, counted in decoded frames of 4608 bytes (1152 stereo 16-bit samples).
// A file shorter than 20 such frames would get no buffer and never sound.
constexpr std::size_t kShortestMp3 = 20 * 1152 * 2 * 2;

// The size check comes first so the compare offset never wraps below zero.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks both directions and gathers every problem before throwing, so one run lists all
// mismatches.
void checkAgainstGameList(const std::string& listPath, const std::vector<std::string>& outputs) {
  std::set<std::string> wanted(data_files::kPaths.begin(), data_files::kPaths.end());
  std::set<std::string> listed(outputs.begin(), outputs.end());
  std::string problems;
  for (const auto& path : wanted)
    if (!listed.count(path)) problems += "\n  missing: " + path;
  for (const auto& path : listed)
    if (!wanted.count(path)) problems += "\n  not a file the game loads: " + path;
  if (!problems.empty())
    throw BakeError(listPath + ": the list does not match the game's data files:" + problems);
}

// Lays the pictures out in rows at 2x on a dark checkerboard, so the clear
// parts show as the checks and the ink shows as it will in the game.
Image contactSheet(const std::vector<Image>& pictures) {
  const int maxWidth = 1400, gap = 6;
  struct Spot {
    int x, y;
  };
  std::vector<Spot> spots;
  int x = gap, y = gap, rowHeight = 0, width = 0;
  for (const auto& p : pictures) {
    const int w = p.width() * 2, h = p.height() * 2;
    // A row wraps only when it already holds a picture, so one wider than 1400 still gets a place
    // of its own.
    if (x + w + gap > maxWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    spots.push_back({x, y});
    x += w + gap;
    // The sheet's width follows the farthest right edge, trailing gap included.
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, h);
  }
  Image sheet(width, y + rowHeight + gap, Colour{24, 24, 28});
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Image& p = pictures[i];
    for (int py = 0; py < p.height() * 2; ++py)
      for (int px = 0; px < p.width() * 2; ++px) {
        Colour c = p.at(px / 2, py / 2);
        // Each check is 4 sheet pixels, 2 picture pixels, square, alternating two greys.
        if (c == kClear) c = ((px / 4 + py / 4) % 2) ? Colour{70, 70, 78} : Colour{54, 54, 62};
        sheet.set(spots[i].x + px, spots[i].y + py, c);
      }
  }
  return sheet;
}

}  // namespace

int bakeAll(const BakeOptions& options) {
  const std::string listPath = options.assetsDir + "/files.txt";
  const Palette palette = Palette::load(options.assetsDir + "/palette.txt");
  ImageRecipes images(options.assetsDir, palette);

  const auto lines = readLines(listPath);
  std::vector<std::string> outputs;
  for (const auto& line : lines) {
    auto words = splitWords(line.text);
    // define lines make no file, so they are neither counted as outputs nor checked against the
    // game's list.
    if (words[0] != "define") {
      if (std::find(outputs.begin(), outputs.end(), words[0]) != outputs.end())
        line.fail("'" + words[0] + "' is listed twice");
      outputs.push_back(words[0]);
    }
  }
  // The list is checked before anything is written, so a wrong list leaves the run folder
  // untouched.
  checkAgainstGameList(listPath, outputs);

  std::vector<Image> pictures;
  int count = 0;
  for (const auto& line : lines) {
    auto words = splitWords(line.text);
    if (words.size() < 2) line.fail("expected an output and how it is made");
    // Everything after the first word (or after "define NAME") is the recipe.
    std::string rest = line.text.substr(line.text.find(words[0]) + words[0].size());
    if (words[0] == "define") {
      if (words.size() < 3) line.fail("usage: define NAME RECIPE");
      // A define also strips its name, leaving only the recipe to register.
      rest = rest.substr(rest.find(words[1]) + words[1].size());
      images.define(line, words[1], rest);
      continue;
    }
    const std::string out = options.runDir + "/" + words[0];
    if (endsWith(words[0], ".bmp")) {
      Image image = images.make(line, rest);
      writeFile(out, encodeBmp(image));
      // Pictures are kept only when a contact sheet is wanted.
      if (!options.contactSheet.empty()) pictures.push_back(std::move(image));
    } else if (endsWith(words[0], ".wav")) {
      if (words.size() != 2) line.fail("a sound is made from one recipe file");
      Pcm pcm = renderSound(options.assetsDir + "/" + words[1]);
      writeFile(out, encodeWav(pcm.samples, pcm.channels, pcm.rate));
    } else if (endsWith(words[0], ".mp3")) {
      if (words.size() != 2) line.fail("music is made from one score file");
      Music music = renderScore(options.assetsDir + "/" + words[1]);
      Bytes mp3 = encodeMp3(music.pcm, music.title, music.kbps);
      // The size rule applies to the encoded bytes: at least 92160.
      if (mp3.size() < kShortestMp3)
        line.fail("the tune encodes to " + std::to_string(mp3.size()) +
                  " bytes; the game needs at least " + std::to_string(kShortestMp3) +
                  " (make it longer)");
      writeFile(out, mp3);
    } else {
      line.fail("cannot make '" + words[0] + "': only .bmp, .wav and .mp3");
    }
    // Counts written files only, not defines.
    ++count;
  }
  if (!options.contactSheet.empty())
    writeFile(options.contactSheet, encodePng(contactSheet(pictures)));
  if (!options.iconsDir.empty() || !options.windowIcon.empty()) {
    // The icons draw on the same image recipes, so names defined in the list are available to
    // them.
    const std::vector<Image> drawings = iconDrawings(options.assetsDir, images);
    if (!options.iconsDir.empty()) writeDesktopIcons(drawings, options.iconsDir);
    if (!options.windowIcon.empty()) {
      const std::string source = windowIconSource(drawings);
      writeFile(options.windowIcon, Bytes(source.begin(), source.end()));
    }
  }
  return count;
}

}  // namespace bake
