#include "screens/name_entry.h"

#include <string>

#include "audio/music_set.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"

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

// A press at (x, y) on the screen of the new entry at `rank` of the table,
// with `column` of its characters entered. A place in the name is worked out
// only once the column is known to lie inside it, so no byte but the new
// entry's three is ever written.
void takePress(int x, int y, int rank, int& column, bool& done) {
  int cell = cellAt(x, y);
  if (cell >= 0 && column < kNameLength) {
    high_scores.names[kNameLength * rank + column] = cellCharacter(cell);
    ++column;
  }
  if (kDelete.area.contains(x, y) && column > 0) {
    --column;
    high_scores.names[kNameLength * rank + column] = ' ';
  }
  if (kEnd.area.contains(x, y)) done = true;
}

// Draws the one item under (x, y) again in white, if there is one.
void drawHighlight(BITMAP* target, int x, int y) {
  int cell = cellAt(x, y);
  if (cell >= 0) {
    bitmap_font->drawText(target, std::string(1, cellCharacter(cell)), cellX(cell), cellY(cell),
                          White);
    return;
  }
  for (const Button* button : {&kDelete, &kEnd}) {
    if (button->area.contains(x, y)) {
      bitmap_font->drawText(target, button->label, button->x, button->y, White);
      return;
    }
  }
}

// Waits for the next frame tick; false when a quit was requested instead.
bool nextFrameCame() {
  try {
    waitForFrameTick();
  } catch (const platform::QuitRequested&) {
    return false;
  }
  return true;
}

}  // namespace

NameEntry::NameEntry(int score) : rank_(insertScore(high_scores, score)) {}

void NameEntry::run() {
  if (rank_ < 0) return;
  clickLatch = false;
  // Clicks made while "Game  Over" showed were not aimed at this screen. A
  // button still held is another matter: with the latch clear, the first
  // frame takes it as a press.
  game_mouse->pollPointer();
  MusicTrack& track = music_set->highScore();
  track.load();
  loadDayBackground(false);
  // A quit request (a signal, a lost display) ends the screen as it stands:
  // the table then goes to hi.dat at the exit with the score in it, under as
  // much of the name as was entered.
  while (!done_ && !platform::quitRequested()) {
    track.playPoll();
    runFrame(back_buffer);
    frame_tick = false;
    platform::vsync();
    presentAcquired(true);
    if (!nextFrameCame()) break;
  }
  track.stop();
  releaseDayBackgrounds();
}

void NameEntry::runFrame(BITMAP* target) {
  if (rank_ < 0) return;
  game_mouse->pollPointer();
  const Mouse& mouse = *game_mouse;
  // A new press, however short, or the button found down with no press of
  // it taken yet. A held button acts once, and a press dragged onto a cell
  // enters nothing.
  if (mouse.leftPressed() || (mouse.leftButton() && !clickLatch)) {
    clickLatch = true;
    takePress(mouse.x(), mouse.y(), rank_, column_, done_);
  } else if (!mouse.leftButton()) {
    clickLatch = false;
  }
  draw(target);
}

void NameEntry::draw(BITMAP* target) const {
  blit(shop_background, target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  bitmap_font->drawText(target, "Enter Your Name\n---------------", 100, 32, Red);
  // The name is its three bytes, whatever they hold: read as a C string it
  // would run on into the next entry's name, having no terminator.
  const char* name = &high_scores.names[kNameLength * rank_];
  bitmap_font->drawText(target, std::string(name, kNameLength), 148, 64, Blue);
  for (int row = 0; row < 2; ++row)
    bitmap_font->drawText(target, kGridRows[row], kGridX, kGridY + kGlyph * row, Yellow);
  for (const Button* button : {&kDelete, &kEnd})
    bitmap_font->drawText(target, button->label, button->x, button->y, Yellow);
  drawHighlight(target, game_mouse->x(), game_mouse->y());
  drawCursor(target, cursor_sprite, *game_mouse);
}
