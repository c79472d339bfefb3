// The title and attract sequence shown between games: four pages on a cycle
// of 1701 frames (the banner and the logo, how to play, the controls with the
// credits, the high scores), and the click that starts a game.
#pragma once

struct HighScoreTable;
struct World;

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
  // The frames of the cycle: the four pages, then one of background alone.
  static constexpr int kLastFrame = 1700;

  // Polls the mouse and takes a click (Mouse::takeClick), which asks for a
  // game, with nothing drawn. Otherwise advances the title's clock and draws
  // the whole frame for it into the back buffer, expected to be black, with
  // `table` on its high-score page. Draws no cursor and reads no keys.
  TitleResult runFrame(World& world, const HighScoreTable& table);

  // Makes the next frame the first one of the cycle.
  void restart() { clock_ = 0; }

  // The frame number within the cycle, 0 to 1700: the frame last drawn.
  int clock() const { return clock_; }
  void setClock(int frame) { clock_ = frame; }

 private:
  int clock_ = 0;
};
