// The title and attract sequence shown between games: four pages on a cycle
// of 1701 frames (the banner and the logo, how to play, the controls with the
// credits, the high scores), and the click that starts a game.
#pragma once

#include <allegro.h>

// The frame number within the title's cycle, 0 to 1700.
extern int titleClock;

// A press of the left button has been taken and the button has not been seen
// up since. Shared with the name entry, so that the press that ends it does
// not start a game as well.
extern bool clickLatch;

// The texts of our own that the title credits: the maker's notice of the
// first page (at most 30 characters) and the six credited lines of the third
// page, one under each heading (at most 38 characters each). Only bytes the
// font has glyphs for.
extern const char* const kMakersNotice;
extern const char* const kCreditedLines[6];

// What a frame of the title ended with.
enum class TitleResult {
  Showing,    // the frame is drawn
  StartGame,  // the player asked for a game: the press is taken, nothing drawn
};

class TitleSequence {
 public:
  // One frame of the title. Polls the mouse; a new left press since the last
  // frame, however short, or the button found down while no press is taken
  // (clickLatch clear), is taken and asks for a game, with nothing drawn. Otherwise advances
  // titleClock and draws the whole frame for it into `target`, expected to be black. Draws no
  // cursor and reads no keys.
  TitleResult runFrame(BITMAP* target);
};

// Makes the next title frame the first one of the cycle.
void restartTitle();

// Puts titleClock and clickLatch back to their start values.
void resetTitleSequence();
