// The "Day  Complete!" tallies that close a day in the shop and a bonus
// round: each pays for the round's work step by step, counting into the
// earnings with a tick a step, over some seconds, a frame at a time.
#pragma once

#include <string>

class GameState;
struct World;

class Tally {
 public:
  // Paid for each sale of a day and each toy caught in a bonus round.
  static constexpr int kPaidPerStep = 20;
  static constexpr int kPerfectCatches = 50;
  static constexpr int kPerfectAward = 2000;
  // "Day  Complete!" stands alone this long before the count starts, and
  // the last count this long before the tally ends.
  static constexpr long kHoldMs = 2000;
  static constexpr long kCloseMs = 1500;
  // One step of the count, in a day and in a bonus round.
  static constexpr long kDayStepMs = 100;
  static constexpr long kBonusStepMs = 60;

  Tally() = default;

  // Closes a day in the shop: "Day  Complete!" over the shop with its
  // sound, then $20 for each of the day's sales, taken from the record, one
  // every 100 ms.
  void beginDay(World& world, GameState& record);
  // Closes a bonus round: "Day  Complete!" over the field with its sound,
  // $2000 more at once for a perfect catch, shown under it, then $20 for
  // each toy caught, one every 60 ms.
  void beginBonus(World& world, GameState& record, int caught);

  // One frame of the tally that was begun, into the back buffer: each step
  // of the count that has come due plays its tick and pays (with an extra
  // life when the earnings reach the next threshold), and its numbers show
  // a step later, just as the next step is paid. Returns true on the last
  // frame, when the last numbers have stood for a second and a half.
  bool runFrame(World& world, GameState& record);

  // Steps of the count not paid yet.
  int count() const { return count_; }

 private:
  enum class Phase { Holding, Counting, Closing };

  void begin(World& world, bool bonus, int count);
  void takeStep(World& world, GameState& record);
  void draw(World& world) const;

  bool bonus_ = false;
  int count_ = 0;
  long stepMs_ = kDayStepMs;
  Phase phase_ = Phase::Holding;
  // The frame clock's count at the start, and the next moment of the
  // tally, in timer ticks from the start.
  unsigned start_ = 0;
  long next_ = 0;
  // What the picture shows: the perfect award, or the count and the
  // earnings after the last step shown.
  bool perfectShown_ = false;
  bool countShown_ = false;
  int shownCount_ = 0;
  int shownEarnings_ = 0;
};
