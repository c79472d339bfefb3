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

  // Prints how the shop went, for the log and the window test.
  void report(bool reachedBonus) const;
  // The prompt the last shot shows, if any.
  Prompt prompt() const;
  // One look at the last shot and what the hand does about it.
  void step();
  // The heads-up display: earnings, misses and spare lives.
  void readRecord();
  // How long a customer waits on the day seen last.
  double patienceSeconds() const;
  // The customers at the counter, and when each will run out of patience.
  void readLanes(double t);
  // Where Brisel stands in the shop, and her frame.
  void findBrisel();
  // The lane to serve next for a toy of `toyKind` (-1: any toy), or -1.
  int mostUrgent(int toyKind) const;
  // Walks Brisel to a wanted toy on the belt and picks it.
  void pickToy();
  // Picks the customer to throw the toy in hand to.
  void pickCustomer();
  // Whether she shows a throwing frame where she stood.
  bool briselThrows() const;
  // Flicks the mouse for a throw, or waits for one under way.
  void swingOrWait();
  // Counts a throw that has landed as sold or unwanted.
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
