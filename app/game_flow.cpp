// The modes of the game and every change between them:
//
//   title       click             -> day 1                  startGame
//   day         clock runs out    -> tally, next day        closeDay, setUpNextDay
//   bonus round all toys gone     -> tally, next day        closeBonusRound, setUpNextDay
//               (the day clock's time_up does not end it)
//   day         no lives left     -> title (name entry      endGame
//                                    first for a high score)
//   day, bonus  Escape            -> title                  leaveGame
//   day, bonus  P                 -> pause, until P again   pauseGame
//   name entry  "END!", or a quit -> title                  nameTheHighScore
//
// Each change runs the leaving mode's exit and the next mode's entry here:
// backgrounds, clocks, music and the title's restart. The title and the
// tallies play no music. The name entry is the one mode that runs a loop of
// its own: it loads, plays and releases its background and its tune itself,
// and the flow hands it the score.
#include "app/game_flow.h"

#include <allegro.h>

#include "audio/music_set.h"
#include "day/bonus_round.h"
#include "day/brisel.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "day/tally.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"

bool in_game = false;
bool new_high_score = false;

namespace {

DayRound day_round;
BonusRound bonus_round;
TitleSequence title_sequence;

// A day lasts sixty seconds, in the day clock's hundredths.
constexpr int kDayTime = 6000;

// The player names the score of the game just over; the title then comes
// back from its first frame. A score that makes no entry opens no screen.
void nameTheHighScore() {
  NameEntry(game_state->earnings()).run();
  new_high_score = false;
  restartTitle();
}

// Every round begins the same way: its opening first, an empty counter, a
// full clock, empty hands, the pointer free at the centre, and the
// background the day needs.
void enterRound() {
  day_intro_pending = true;
  clearLanes();
  day_timer = kDayTime;
  time_up = false;
  game_state->brisel().discardHeldToy();
  game_mouse->setSwingMode(false);
  game_mouse->placePointer(kScreenWidth / 2, kScreenHeight / 2);
  chooseDayBackground(day_number);
}

void closeDay() {
  music_set->mainLevel().stop();
  // A day whose time ran out in the frame of its third miss ends with the
  // lose animation just begun: the life is lost now, so that the next day
  // starts clean with one opening.
  game_state->brisel().endLoseSequence(*game_state);
  runDayTally();
  setUpNextDay(false);
}

// The round has stopped its tune and emptied its slots by now, unless
// something else ended it; either way nothing of it goes on into the tally.
void closeBonusRound() {
  music_set->bonusRound().stop();
  clearBonusToys();
  runBonusTally();
  setUpNextDay(true);
}

// Waits, a frame at a time, for a new press of P, however short, or for the
// game to be asked to quit.
void waitForASecondPress() {
  while (!platform::quitRequested()) {
    waitForFrameTick();
    frame_tick = false;
    platform::pollKeyboard();
    if (platform::takeKeyPress(KEY_P)) return;
  }
}

}  // namespace

void runCurrentScreen() {
  if (!in_game) {
    if (new_high_score)
      nameTheHighScore();
    else if (title_sequence.runFrame(back_buffer) == TitleResult::StartGame)
      startGame();
  } else if (isBonusDay(day_number)) {
    // Only the round's own end closes it: the day clock, which runs on through
    // a bonus day, may have set time_up during a long pause.
    if (bonus_round.runBonusFrame() == BonusResult::RoundOver) closeBonusRound();
  } else {
    switch (day_round.runDayFrame()) {
      case DayResult::Playing:
        break;
      case DayResult::DayOver:
        closeDay();
        break;
      case DayResult::GameOver:
        endGame();
        break;
    }
  }
}

void startGame() {
  game_state->startNewGame();
  in_game = true;
  day_number = 1;
  // Sales left unpaid by a game that ended mid-day are not paid in this one.
  day_sales = 0;
  // The title's pictures are loaded again when the title comes back, and it
  // starts again from its first frame.
  releaseTitlePictures();
  restartTitle();
  enterRound();
}

void endGame() {
  in_game = false;
  // "Game  Over" read no input for seven seconds: a click made meanwhile was
  // aimed at nothing and must not start the next game on the title's first
  // frame. A button still held stays latched from the press that started
  // this game.
  game_mouse->pollPointer();
  if (isHighScore(high_scores, game_state->earnings())) new_high_score = true;
  loadTitlePictures();
  releaseDayBackgrounds();
  restartTitle();
}

void leaveGame() {
  music_set->mainLevel().stop();
  music_set->bonusRound().stop();
  music_set->gameOver().stop();
  in_game = false;
  clearBonusToys();
  loadTitlePictures();
  releaseDayBackgrounds();
  stopDayClock();
}

void setUpNextDay(bool afterBonus) {
  ++day_number;
  // Misses carry from one day in the shop to the next; a bonus round clears
  // them.
  if (afterBonus) game_state->setMisses(0);
  enterRound();
}

void chooseDayBackground(int day) { loadDayBackground(isBonusDay(day)); }

void pauseGame() {
  // A bonus round is timed by its falling toys, so its clock keeps running.
  // A day's clock stands still, and runs again after only if it ran before:
  // during the lose animation it already stands.
  bool stopClock = !isBonusDay(day_number) && dayClockRunning();
  if (stopClock) stopDayClock();
  music_set->mainLevel().stop();
  music_set->bonusRound().stop();
  clear_bitmap(back_buffer);
  bitmap_font->drawText(back_buffer, "Pause!", 136, 112, Yellow);
  presentFrame();
  waitForASecondPress();
  if (stopClock) startDayClock();
  // Play goes on with the day's tune from its start; the next feed starts it.
  if (isBonusDay(day_number))
    music_set->bonusRound().load();
  else
    music_set->mainLevel().load();
}

void resetGameFlow() {
  in_game = false;
  new_high_score = false;
}
