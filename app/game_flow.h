// The modes of the game and every change between them. Each pass of the
// main loop lets the current mode act on the keys and then run one frame;
// the mode reports what happened, and only this code moves the game to
// another mode, running the leaving mode's exit and the next one's entry
// (backgrounds, clocks, music, the title's restart).
#pragma once

#include <functional>
#include <optional>

#include "day/bonus_round.h"
#include "day/day_round.h"
#include "day/game_state.h"
#include "day/tally.h"
#include "screens/name_entry.h"
#include "screens/title_sequence.h"

struct HighScoreTable;
struct World;

class GameFlow {
 public:
  enum class Mode {
    StartUp,     // the white grid while the game starts
    Title,       // the title and attract sequence
    Opening,     // "Ready!" before a day in the shop
    Day,         // a day in the shop, its lose animation included
    GameOver,    // "Game  Over"
    DayTally,    // "Day  Complete!" after a day
    BonusCard,   // "Bonus Round!" before a bonus round
    BonusRound,  // "Catch the Toys!"
    BonusTally,  // "Day  Complete!" after a bonus round
    Paused,      // "Pause!"
    NameEntry,   // a new high score is named
  };

  // The title, with a fresh record, the belt full and nothing loaded for a
  // day. `world` and `table` must outlive the flow.
  GameFlow(World& world, HighScoreTable& table);
  GameFlow(const GameFlow&) = delete;
  GameFlow& operator=(const GameFlow&) = delete;

  // Begins the run with the start-up grid instead of the title: a white
  // grid of 16-pixel cells for a second and a half, then the title.
  // `started` runs as the grid ends, before the title's first frame.
  void beginWithGrid(std::function<void()> started);

  // The keys of one pass, as the mode allows: in a day or a bonus round
  // Escape leaves the game and P pauses; paused, P plays on; on the title
  // and on the start-up grid Escape quits (after the name entry, when one
  // is due). The timed modes and the name entry read no keys: a key tapped
  // meanwhile is dropped, and one still held acts after them. A key acts on
  // a new press, however short, or when found down with no press of it
  // taken yet; a held key acts once.
  void handleKeys();
  // Runs the current mode for one frame, drawn into the back buffer.
  void runFrame();
  // The player has quit: the main loop ends.
  bool finished() const { return finished_; }
  // Ends the game for a quit that comes from outside (a signal, the window
  // manager's close, a lost display): what is kept at the end is made whole
  // first. A game that is
  // over goes into the table, under as much of its name as was entered.
  void finishForQuit();

  // The changes of mode.
  // Title to the first day: a fresh record, day 1, the shop.
  void startGame();
  // Game over to the title, through the name entry for a high score. A
  // click made while "Game  Over" showed is dropped, not taken by the
  // title.
  void endGame();
  // Escape during a game: straight back to the title, nothing paid, no
  // music.
  void leaveGame();
  // After a tally, on to the next day or bonus round.
  void setUpNextDay(bool afterBonus);
  // P during a game: "Pause!" with the day clock and the music stopped.
  void pauseGame();
  // P again: play goes on with the tune that played when it paused (the
  // day's or the bonus round's), loaded again from its start, and none when
  // none played (a life being lost); the clock runs again if the pause
  // stopped it.
  void resumeGame();

  // The window has no keyboard focus: a day or a bonus round pauses as P
  // pauses it, so that no life is lost while the player is elsewhere; in
  // any other mode nothing happens (a day that begins while the window has
  // none pauses at its first frame of play).
  void windowUnfocused();
  // Whether the pointer is to be kept inside the window: while a game is
  // played, from its first opening to its "Game  Over", the pause excepted.
  bool keepsPointer() const;

  Mode mode() const { return mode_; }
  // A game is running (any mode from its first opening to its game over).
  bool inGame() const;
  // The game just over made the table; the name entry is due or running.
  bool nameEntryDue() const { return mode_ == Mode::NameEntry; }

  GameState& record() { return record_; }
  DayRound& day() { return day_; }
  BonusRound& bonus() { return bonus_; }
  Tally& tally() { return tally_; }
  TitleSequence& title() { return title_; }
  // The name entry, once it has begun.
  const NameEntry* nameEntry() const { return naming_ ? &*naming_ : nullptr; }

 private:
  void runStartUpFrame();
  void runTitleFrame();
  void enterRound();
  void closeDay();
  void closeBonusRound();
  void runNameEntryFrame();
  void finishNameEntry();
  // Whether Escape or P acts in this pass, by its `latch`.
  static bool keyActs(int scancode, bool& latch);
  static void dropPresses(int scancode);

  World& world_;
  HighScoreTable& table_;
  GameState record_;
  DayRound day_;
  BonusRound bonus_;
  Tally tally_;
  TitleSequence title_;
  std::optional<NameEntry> naming_;

  Mode mode_ = Mode::Title;
  // The start-up grid's first tick, once it is drawn, and what runs as it
  // ends.
  std::optional<unsigned> gridStart_;
  std::function<void()> started_;
  // The mode the pause came from, and whether it stopped the day clock.
  Mode pausedFrom_ = Mode::Day;
  bool pauseStoppedClock_ = false;
  // The tune that played when the pause came, if any.
  bool pauseStoppedTune_ = false;
  // A press of Escape or P has been acted on and the key may still be held.
  bool escapeLatch_ = false;
  bool pauseLatch_ = false;
  // Escape came on the way into the name entry: quit once it is over.
  bool quitAfterNaming_ = false;
  bool finished_ = false;
};
