/*
 * Parses a text sheet of pixel drawings into named images. A small state machine moves between the
 * top level, a legend block mapping single characters to palette colours, and a grid block of
 * rows. A grid may draw several images side by side, one cell per name on each row. At "end",
 * finishImage converts the gathered rows through the current legend and records each image in file
 * order, with an index by name.
 */
#include "tools/baker/sheet.h"

namespace bake {

namespace {

// Collects one image block until its "end". start is the "image" line, so every fault in the grid
// is reported there.
struct Pending {
  SourceLine start;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;  // per row, one cell per name
};

}  // namespace

Sheet Sheet::load(const std::string& path, const Palette& palette) {
  Sheet sheet;
  sheet.path_ = path;
  std::map<char, Colour> legend;
  enum class Mode { Top, Legend, Grid } mode = Mode::Top;
  Pending pending;

  auto finishImage = [&]() {
    const SourceLine& at = pending.start;
    if (pending.rows.empty()) at.fail("image has no rows");
    for (std::size_t n = 0; n < pending.names.size(); ++n) {
      // The first row fixes the width of image n, and every later row of that image must match it.
      int width = static_cast<int>(pending.rows.front()[n].size());
      int height = static_cast<int>(pending.rows.size());
      Image image(width, height);
      for (int y = 0; y < height; ++y) {
        const std::string& row = pending.rows[y][n];
        if (static_cast<int>(row.size()) != width)
          at.fail("image '" + pending.names[n] + "': row " + std::to_string(y + 1) + " is " +
                  std::to_string(row.size()) + " wide, the first is " + std::to_string(width));
        for (int x = 0; x < width; ++x) {
          auto it = legend.find(row[x]);
          if (it == legend.end())
            at.fail("image '" + pending.names[n] + "': '" + std::string(1, row[x]) + "' at " +
                    std::to_string(x) + "," + std::to_string(y) + " is not in the legend");
          image.set(x, y, it->second);
        }
      }
      if (sheet.index_.count(pending.names[n]))
        at.fail("image '" + pending.names[n] + "' is drawn twice");
      // index_ holds a position in ordered_, which keeps file order for strips.
      sheet.index_[pending.names[n]] = sheet.ordered_.size();
      sheet.ordered_.push_back(image);
    }
  };

  for (const auto& line : readLines(path)) {
    auto words = splitWords(line.text);
    if (mode == Mode::Top) {
      if (words[0] == "legend" && words.size() == 1) {
        // Each legend block replaces the previous one entirely. It then applies to all images that
        // follow until the next legend.
        legend.clear();
        mode = Mode::Legend;
      } else if (words[0] == "image" && words.size() >= 2) {
        // "image a b" with a row "..x .x." gives a the cell "..x" and b the cell ".x.".
        pending = Pending{line, {words.begin() + 1, words.end()}, {}};
        mode = Mode::Grid;
      } else {
        line.fail("expected 'legend' or 'image NAME...'");
      }
    } else if (words.size() == 1 && words[0] == "end") {
      if (mode == Mode::Grid) finishImage();
      mode = Mode::Top;
    } else if (mode == Mode::Legend) {
      if (words.size() != 2 || words[0].size() != 1)
        line.fail("a legend line is one character and one colour");
      if (legend.count(words[0][0])) line.fail("'" + words[0] + "' is already in this legend");
      legend[words[0][0]] = palette.lookup(line, words[1]);
    } else {
      if (words.size() != pending.names.size())
        line.fail("expected " + std::to_string(pending.names.size()) +
                  " cells on this row, found " + std::to_string(words.size()));
      pending.rows.push_back(words);
    }
  }
  // A file ending inside a legend or a grid is rejected rather than dropping the unfinished block.
  if (mode != Mode::Top) throw BakeError(path + ": missing 'end' at the end of the file");
  return sheet;
}

const Image& Sheet::image(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end()) throw BakeError(path_ + ": has no image '" + name + "'");
  return ordered_[it->second];
}

}  // namespace bake
