// One day in the shop, a 60 Hz frame at a time: the "Ready!" opening, play
// with its heads-up display, the third miss, and the "Game  Over" screen when
// an opening finds no lives left.
#pragma once

#include <string>

#include "day/belt.h"
#include "day/lanes.h"

class GameState;
struct World;

// What a frame of the day round ended with.
enum class DayResult {
  Playing,   // a frame of the day is drawn in the back buffer
  DayOver,   // the day's clock had run out: nothing was done or drawn
  Opening,   // the day's opening has begun: its first frame is drawn
  GameOver,  // an opening found no lives left: the first frame of "Game  Over"
             // is drawn and its jingle has started
};

class DayRound {
 public:
  // The opening lasts a second and a half. "Game  Over" lasts seven
  // seconds, in seven hundred steps of 10 ms, as long as its jingle is fed.
  static constexpr long kOpeningMs = 1500;
  static constexpr long kGameOverSteps = 700;
  static constexpr long kGameOverStepMs = 10;

  // The belt full of fresh toys (its draws of rand() come first after the
  // game's seed, which replays rely on), the lanes empty, customers
  // allowed.
  DayRound();
  DayRound(const DayRound&) = delete;
  DayRound& operator=(const DayRound&) = delete;

  // One frame of the day, drawn into the back buffer: the pointer and
  // Brisel, then, when the record asks for an opening, its first frame (or
  // that of "Game  Over" when no lives are left), else the shop's frame.
  // The day ends from outside, when the day clock is up; the frame after
  // that reports it and does nothing else.
  DayResult runFrame(World& world, GameState& record);

  // One frame of the opening that runFrame began: "Ready!" and the day
  // number. Its last frame, a second and a half on, starts the day's clock
  // (or lets it go on, after a completed day) and its tune, stands Brisel
  // ready with empty hands, and draws the shop's frame instead: it returns
  // true then.
  bool runOpeningFrame(World& world, GameState& record);

  // One frame of "Game  Over" with the game-over jingle fed. Its last frame,
  // seven seconds on, stops the jingle whether it has played out or not and
  // returns true; the game flow then ends the game.
  bool runGameOverFrame(World& world, GameState& record);
  // Ends "Game  Over" at once, as its last frame does, drawing nothing.
  void finishGameOver(World& world, GameState& record);

  Belt& belt() { return belt_; }
  Lanes& lanes() { return lanes_; }
  // Customers may arrive: from the end of an opening to the third miss.
  bool customersEnabled() const { return customersEnabled_; }
  void setCustomersEnabled(bool enabled) { customersEnabled_ = enabled; }

 private:
  // The shop's frame after the opening: the tune fed, arrivals, the belt,
  // the customers and the third miss, then the drawing.
  void play(World& world, GameState& record);
  void loseALife(World& world, GameState& record);
  void drawOpening(World& world, const GameState& record) const;
  void drawGameOver(World& world, const GameState& record) const;
  void drawDay(World& world, const GameState& record);
  // Frames since the opening or "Game  Over" began.
  unsigned framesIn(const World& world) const;

  Belt belt_;
  Lanes lanes_;
  bool customersEnabled_ = true;
  // The frame clock's count when the opening or "Game  Over" began.
  unsigned sequenceStart_ = 0;
};

// The day's label: "Day" and the number, eight characters for days of up to
// four digits ("Day    1", "Day   10", "Day  100", "Day 1000").
std::string dayLabel(int day);
