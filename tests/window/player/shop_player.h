// The shop played as a person plays it: Brisel walked to a toy that a
// customer at the counter will pay for, the toy picked, the customer who
// runs out of patience first picked, and a flick of the mouse to throw, for
// day after day until the bonus round's card shows.
#pragma once

#include <X11/Xlib.h>

#include <climits>

#include "tests/window/player/game_pictures.h"
#include "tests/window/player/hand.h"
#include "tests/window/player/shot.h"
#include "tests/window/player/timing.h"

namespace player {

class ShopPlayer {
 public:
  ShopPlayer(Display* display, const Pictures& pictures)
      : display_(display), pictures_(pictures), hand_(display) {}

  // Plays until the bonus card shows; false at game over or timeout.
  // Prints what it did, and the card's day and earnings.
  bool playUntilBonus(double seconds);

 private:
  enum class Prompt { Unknown, PickToy, PickCustomer, Throw };

  // A customer at the counter as far as the screen has told.
  struct LaneSeen {
    bool present = false;
    int kind = -1;
    bool red = false;
    // When the customer will run out of patience, as far as can be told.
    double deadline = 0;
    double lastSeen = 0;
  };

  void report(bool reachedBonus) const;
  Prompt prompt() const;
  void step();
  void readRecord();
  double patienceSeconds() const;
  void readLanes(double t);
  void findBrisel();
  int mostUrgent(int toyKind) const;
  void pickToy();
  void pickCustomer();
  bool briselThrows() const;
  void swingOrWait();
  void landed();

  // Takes shots until `seen` holds, for at most `seconds`.
  template <typename Seen>
  bool waitFor(Seen seen, double seconds) {
    const double end = now() + seconds;
    do {
      pause(0.005);
      if (!shot_.grab(display_)) return false;
      if (seen()) return true;
    } while (now() < end);
    return false;
  }

  Display* display_;
  const Pictures& pictures_;
  Hand hand_;
  Shot shot_;
  double started_ = now();
  LaneSeen lanes_[4];
  int briselX_ = INT_MIN, briselFrame_ = -1;
  Prompt lastPrompt_ = Prompt::Unknown;
  bool committed_ = false;
  double committedAt_ = 0;
  int targetX_ = 0, targetKind_ = -1;
  int customerLane_ = -1;
  bool throwing_ = false;
  int earnings_ = 0, earningsBefore_ = 0;
  int misses_ = -1, spareLives_ = -1, lastMisses_ = -1, lastSpare_ = -1;
  int day_ = 0;
  bool gameOver_ = false;
  int cardEarnings_ = -1, cardDay_ = -1;
  int throws_ = 0, sold_ = 0, unwanted_ = 0, swings_ = 0, toysPicked_ = 0, customersPicked_ = 0;
  int missesSeen_ = 0, livesLost_ = 0, daysSeen_ = 0, shots_ = 0;
};

}  // namespace player
