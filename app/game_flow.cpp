// The modes of the game and every change between them. Each mode draws one
// frame a pass; the timed ones count their frames on the frame clock.
//
//   mode        on                      -> mode                          by
//   StartUp     1.5 s over              -> Title, the table read first   runStartUpFrame
//               Escape                  -> the end of the program
//   Title       a click                 -> Day, its opening due          startGame
//               Escape                  -> the end of the program
//   Day         its opening due         -> Opening, 1.5 s
//               no lives at an opening  -> GameOver, 7 s
//               the clock running out   -> DayTally                      closeDay
//               Escape                  -> Title                         leaveGame
//               P, the focus gone       -> Paused                        pauseGame
//   Opening     1.5 s over              -> Day, its frame played at once
//   GameOver    7 s over                -> NameEntry for a high score,   endGame
//                                          else Title
//   DayTally    counted, and 1.5 s on   -> BonusRound or Day, the        setUpNextDay
//                                          opening due
//   BonusRound  its card due            -> BonusCard, 1.5 s
//               every toy gone          -> BonusTally                    closeBonusRound
//               (the day clock's time running out does not end it)
//               Escape, P, focus gone   -> Title, Paused                 leaveGame, pauseGame
//   BonusCard   1.5 s over              -> BonusRound, its frame played at once
//   BonusTally  counted, and 1.5 s on   -> Day, the opening due          setUpNextDay
//   Paused      P again                 -> the mode it paused, its       resumeGame
//                                          frame played at once
//   NameEntry   "END!"                  -> Title, or the end of the      finishNameEntry
//                                          program after an Escape
//   any         the window manager's    -> the end of the program        finishForQuit
//               close, a quit signal
//
// Each change runs the leaving mode's exit and the next mode's entry here:
// backgrounds, clocks, music and the title's restart. The title and the
// tallies play no music; the name entry loads and releases its own tune and
// background as it begins and ends.
#include "app/game_flow.h"

#include <allegro.h>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "scores/high_score_table.h"
#include "stage/world.h"

namespace {

constexpr long kStartUpGridMs = 1500;

}  // namespace

GameFlow::GameFlow(World& world, HighScoreTable& table) : world_(world), table_(table) {
  record_.brisel().setPosition(120, 160);
}

bool GameFlow::inGame() const {
  return mode_ != Mode::StartUp && mode_ != Mode::Title && mode_ != Mode::NameEntry;
}

// ---- Keys ----------------------------------------------------------------------

bool GameFlow::keyActs(int scancode, bool& latch) {
  bool pressed = platform::takeKeyPress(scancode);
  bool down = platform::keyDown(scancode);
  if (pressed || (down && !latch)) {
    latch = true;
    return true;
  }
  if (!down) latch = false;
  return false;
}

void GameFlow::dropPresses(int scancode) {
  while (platform::takeKeyPress(scancode)) {
  }
}

void GameFlow::handleKeys() {
  // The pass that opens the name entry reads the keys as the title does;
  // once it has begun it reads none.
  const bool titleKeys =
      mode_ == Mode::StartUp || mode_ == Mode::Title || (mode_ == Mode::NameEntry && !naming_);
  const bool playKeys = mode_ == Mode::Day || mode_ == Mode::BonusRound;

  // One press leaves a game; a second, separate press on the title quits.
  // When a name entry is due, the program quits after it, so that the new
  // score is kept.
  if (titleKeys) {
    if (keyActs(KEY_ESC, escapeLatch_)) {
      if (mode_ != Mode::NameEntry)
        finished_ = true;
      else
        quitAfterNaming_ = true;
    }
  } else if (playKeys) {
    if (keyActs(KEY_ESC, escapeLatch_)) leaveGame();
  } else {
    dropPresses(KEY_ESC);
  }

  if (titleKeys) {
    // P means nothing here: its presses are dropped, not kept for the next
    // game.
    dropPresses(KEY_P);
    pauseLatch_ = false;
  } else if (playKeys) {
    // The press that paused may still be held when play goes on: the latch
    // stays set until P is seen up.
    if (keyActs(KEY_P, pauseLatch_)) pauseGame();
  } else if (mode_ == Mode::Paused) {
    // Any new press, however short, ends the pause; held on, it does not
    // pause again (the pause may have come from the window's focus, with
    // no press of P to latch).
    if (platform::takeKeyPress(KEY_P)) {
      pauseLatch_ = true;
      resumeGame();
    }
  } else {
    dropPresses(KEY_P);
  }
}

// ---- Frames --------------------------------------------------------------------

void GameFlow::runFrame() {
  switch (mode_) {
    case Mode::StartUp:
      runStartUpFrame();
      break;
    case Mode::Title:
      runTitleFrame();
      break;
    case Mode::Opening:
      if (day_.runOpeningFrame(world_, record_)) mode_ = Mode::Day;
      break;
    case Mode::Day:
      switch (day_.runFrame(world_, record_)) {
        case DayResult::Playing:
          break;
        case DayResult::Opening:
          mode_ = Mode::Opening;
          break;
        case DayResult::GameOver:
          // Nothing of the day's tune goes on under "Game  Over" and after.
          world_.music.mainLevel().stop();
          mode_ = Mode::GameOver;
          break;
        case DayResult::DayOver:
          closeDay();
          break;
      }
      break;
    case Mode::GameOver:
      if (day_.runGameOverFrame(world_, record_)) endGame();
      break;
    case Mode::DayTally:
      if (tally_.runFrame(world_, record_)) setUpNextDay(false);
      break;
    case Mode::BonusCard:
      if (bonus_.runCardFrame(world_, record_)) mode_ = Mode::BonusRound;
      break;
    case Mode::BonusRound:
      switch (bonus_.runFrame(world_, record_)) {
        case BonusResult::Playing:
          break;
        case BonusResult::Card:
          mode_ = Mode::BonusCard;
          break;
        case BonusResult::RoundOver:
          closeBonusRound();
          break;
      }
      break;
    case Mode::BonusTally:
      if (tally_.runFrame(world_, record_)) setUpNextDay(true);
      break;
    case Mode::Paused:
      world_.font.drawText(world_.canvas.backBuffer(), "Pause!", 136, 112, Yellow);
      break;
    case Mode::NameEntry:
      runNameEntryFrame();
      break;
  }
}

void GameFlow::beginWithGrid(std::function<void()> started) {
  started_ = std::move(started);
  gridStart_.reset();
  mode_ = Mode::StartUp;
}

// The grid lies under the title's first frame too.
void GameFlow::runStartUpFrame() {
  if (!gridStart_) gridStart_ = world_.frameClock.ticks();
  BITMAP* grid = world_.canvas.backBuffer();
  for (int x = 0; x < kScreenWidth; x += 16) vline(grid, x, 0, kScreenHeight - 1, -1);
  for (int y = 0; y < kScreenHeight; y += 16) hline(grid, 0, y, kScreenWidth - 1, -1);
  if (world_.frameClock.ticks() - *gridStart_ < frameOf(ticksIn(kStartUpGridMs))) return;
  mode_ = Mode::Title;
  if (started_) started_();
  started_ = nullptr;
  runTitleFrame();
}

void GameFlow::runTitleFrame() {
  if (title_.runFrame(world_, table_) == TitleResult::StartGame) startGame();
}

// The player names the score of the game just over; the title then comes
// back from its first frame. A score that makes no entry opens no screen.
void GameFlow::runNameEntryFrame() {
  if (!naming_) {
    naming_.emplace(table_, record_.earnings());
    if (naming_->rank() < 0) {
      naming_.reset();
      finishNameEntry();
      return;
    }
    naming_->begin(world_);
  }
  if (naming_->runFrame(world_, table_)) {
    naming_->end(world_);
    naming_.reset();
    finishNameEntry();
  }
}

void GameFlow::finishNameEntry() {
  title_.restart();
  mode_ = Mode::Title;
  if (quitAfterNaming_) finished_ = true;
}

void GameFlow::finishForQuit() {
  if (mode_ == Mode::GameOver) {
    day_.finishGameOver(world_, record_);
    endGame();
  }
  // The score goes in under the name as far as it was entered, blank when
  // the screen never came up.
  if (mode_ == Mode::NameEntry) {
    if (naming_)
      naming_->end(world_);
    else
      NameEntry(table_, record_.earnings());
    naming_.reset();
    mode_ = Mode::Title;
  }
  finished_ = true;
}

// ---- Changes of mode -----------------------------------------------------------

// Every round begins the same way: its opening first, an empty counter, a
// full clock, empty hands, the pointer free at the centre, and the
// background the day needs.
void GameFlow::enterRound() {
  const bool bonusDay = isBonusDay(record_.dayNumber());
  record_.setDayIntroPending(true);
  day_.lanes().clear();
  world_.dayClock.startDay();
  record_.brisel().discardHeldToy();
  world_.mouse.setSwingMode(false);
  world_.mouse.placePointer(kScreenWidth / 2, kScreenHeight / 2);
  world_.pictures.loadDayBackground(bonusDay);
  mode_ = bonusDay ? Mode::BonusRound : Mode::Day;
}

void GameFlow::startGame() {
  record_.startNewGame();
  record_.setDayNumber(1);
  // Sales left unpaid by a game that ended mid-day are not paid in this one.
  record_.setDaySales(0);
  // The title's pictures are loaded again when the title comes back, and it
  // starts again from its first frame.
  world_.pictures.releaseTitle();
  title_.restart();
  enterRound();
}

void GameFlow::closeDay() {
  world_.music.mainLevel().stop();
  // A day whose time ran out in the frame of its third miss ends with the
  // lose animation just begun: the life is lost now, so that the next day
  // starts clean with one opening.
  record_.brisel().endLoseSequence(record_);
  tally_.beginDay(world_, record_);
  mode_ = Mode::DayTally;
  tally_.runFrame(world_, record_);
}

// The round has stopped its tune and emptied its slots by now, unless
// something else ended it; either way nothing of it goes on into the tally.
void GameFlow::closeBonusRound() {
  world_.music.bonusRound().stop();
  bonus_.clearToys();
  tally_.beginBonus(world_, record_, bonus_.caught());
  mode_ = Mode::BonusTally;
  tally_.runFrame(world_, record_);
}

void GameFlow::setUpNextDay(bool afterBonus) {
  record_.setDayNumber(record_.dayNumber() + 1);
  // Misses carry from one day in the shop to the next; a bonus round clears
  // them.
  if (afterBonus) record_.setMisses(0);
  enterRound();
}

void GameFlow::endGame() {
  // "Game  Over" read no input for seven seconds: a click made meanwhile was
  // aimed at nothing and must not start the next game on the title's first
  // frame. A button still held stays latched from the press that started
  // this game.
  world_.mouse.pollPointer();
  world_.pictures.loadTitle();
  world_.pictures.releaseDayBackgrounds();
  title_.restart();
  mode_ = isHighScore(table_, record_.earnings()) ? Mode::NameEntry : Mode::Title;
}

void GameFlow::leaveGame() {
  // A click in the frame of the Escape was aimed at the shop, and must not
  // start a game on the title's first frame. A button still held stays
  // latched from the press that started this game.
  world_.mouse.pollPointer();
  world_.music.mainLevel().stop();
  world_.music.bonusRound().stop();
  world_.music.gameOver().stop();
  bonus_.clearToys();
  world_.pictures.loadTitle();
  world_.pictures.releaseDayBackgrounds();
  world_.dayClock.stop();
  mode_ = Mode::Title;
}

void GameFlow::pauseGame() {
  // A bonus round is timed by its falling toys, so its clock keeps running.
  // A day's clock stands still, and runs again after only if it ran before:
  // during the lose animation it already stands.
  pauseStoppedClock_ = !isBonusDay(record_.dayNumber()) && world_.dayClock.running();
  if (pauseStoppedClock_) world_.dayClock.stop();
  // Likewise the tune: a life being lost has already stopped it.
  pauseStoppedTune_ = world_.music.mainLevel().state() != MusicTrack::State::Unloaded ||
                      world_.music.bonusRound().state() != MusicTrack::State::Unloaded;
  world_.music.mainLevel().stop();
  world_.music.bonusRound().stop();
  pausedFrom_ = mode_;
  mode_ = Mode::Paused;
}

void GameFlow::resumeGame() {
  if (pauseStoppedClock_) world_.dayClock.start();
  // Play goes on with the tune from its start; the next feed starts it.
  if (pauseStoppedTune_) {
    if (isBonusDay(record_.dayNumber()))
      world_.music.bonusRound().load();
    else
      world_.music.mainLevel().load();
  }
  mode_ = pausedFrom_;
}

void GameFlow::windowUnfocused() {
  if (mode_ == Mode::Day || mode_ == Mode::BonusRound) pauseGame();
}

bool GameFlow::keepsPointer() const {
  return inGame() && mode_ != Mode::Paused && mode_ != Mode::GameOver;
}
