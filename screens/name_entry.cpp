#include "screens/name_entry.h"

#include <string>

#include "platform/screen_size.h"
#include "scores/high_score_table.h"
#include "stage/world.h"

namespace {

constexpr int kNameLength = 3;
constexpr int kGlyph = BitmapFont::kGlyphSize;

// A clickable area, both ends of each range included.
struct Area {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The grid: two rows of 19 cells, one character each.
const char* const kGridRows[2] = {"ABCDEFGHIJKLMNOPQRS", "TUVWXYZ0123456789.!"};
constexpr int kGridX = 84;
constexpr int kGridY = 120;
constexpr int kCellsInARow = 19;
constexpr int kCells = 2 * kCellsInARow;

int cellX(int cell) { return kGridX + kGlyph * (cell % kCellsInARow); }
int cellY(int cell) { return kGridY + kGlyph * (cell / kCellsInARow); }
char cellCharacter(int cell) { return kGridRows[cell / kCellsInARow][cell % kCellsInARow]; }

// The cell under (x, y), or -1. Each cell's ranges are compared whole: the
// pointer's offset from the grid divided by the cell size would round the
// pixels just left of the grid and just above it into its first cells.
int cellAt(int x, int y) {
  for (int cell = 0; cell < kCells; ++cell) {
    Area area{cellX(cell), cellY(cell), cellX(cell) + kGlyph - 1, cellY(cell) + kGlyph - 1};
    if (area.contains(x, y)) return cell;
  }
  return -1;
}

struct Button {
  const char* label;
  int x, y;
  Area area;
};
const Button kDelete = {"Delete", 136, 144, {136, 144, 183, 151}};
const Button kEnd = {"END!", 144, 152, {144, 152, 175, 159}};

// Draws the one item under (x, y) again in white, if there is one.
void drawHighlight(const BitmapFont& font, BITMAP* target, int x, int y) {
  int cell = cellAt(x, y);
  if (cell >= 0) {
    font.drawText(target, std::string(1, cellCharacter(cell)), cellX(cell), cellY(cell), White);
    return;
  }
  for (const Button* button : {&kDelete, &kEnd}) {
    if (button->area.contains(x, y)) {
      font.drawText(target, button->label, button->x, button->y, White);
      return;
    }
  }
}

}  // namespace

NameEntry::NameEntry(HighScoreTable& table, int score) : rank_(insertScore(table, score)) {}

void NameEntry::begin(World& world) {
  world.mouse.openClickLatch();
  // Clicks made while "Game  Over" showed were not aimed at this screen. A
  // button still held is another matter: with the latch open, the first
  // frame takes it as a press.
  world.mouse.pollPointer();
  world.music.highScore().load();
  world.pictures.loadDayBackground(false);
}

bool NameEntry::runFrame(World& world, HighScoreTable& table) {
  if (rank_ < 0) return true;
  world.music.highScore().playPoll();
  world.mouse.pollPointer();
  // A held button acts once, and a press dragged onto a cell enters
  // nothing.
  if (world.mouse.takeClick()) takePress(table, world.mouse.x(), world.mouse.y());
  draw(world, table);
  return done_;
}

void NameEntry::end(World& world) {
  world.music.highScore().stop();
  world.pictures.releaseDayBackgrounds();
}

// A press at (x, y). A place in the name is worked out only once the column
// is known to lie inside it, so no byte but the new entry's three is ever
// written.
void NameEntry::takePress(HighScoreTable& table, int x, int y) {
  int cell = cellAt(x, y);
  if (cell >= 0 && column_ < kNameLength) {
    setNameLetter(table, rank_, column_, cellCharacter(cell));
    ++column_;
  }
  if (kDelete.area.contains(x, y) && column_ > 0) {
    --column_;
    setNameLetter(table, rank_, column_, ' ');
  }
  if (kEnd.area.contains(x, y)) done_ = true;
}

void NameEntry::draw(World& world, const HighScoreTable& table) const {
  BITMAP* target = world.canvas.backBuffer();
  const BitmapFont& font = world.font;
  blit(world.pictures.shopBackground(), target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  font.drawText(target, "Enter Your Name\n---------------", 100, 32, Red);
  // The name is its three bytes, whatever they hold: read as a C string it
  // would run on into the next entry's name, having no terminator.
  const char* name = &table.names[kNameLength * rank_];
  font.drawText(target, std::string(name, kNameLength), 148, 64, Blue);
  for (int row = 0; row < 2; ++row)
    font.drawText(target, kGridRows[row], kGridX, kGridY + kGlyph * row, Yellow);
  for (const Button* button : {&kDelete, &kEnd})
    font.drawText(target, button->label, button->x, button->y, Yellow);
  drawHighlight(font, target, world.mouse.x(), world.mouse.y());
  drawCursor(target, world.pictures.cursor(), world.mouse);
}
