// The bonus round played as a person plays it: the toys falling on the field
// seen and told apart, Brisel kept under the lowest toy she can still reach,
// and each toy that leaves the screen counted as caught or lost.
#pragma once

#include <X11/Xlib.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/window/player/game_pictures.h"
#include "tests/window/player/hand.h"
#include "tests/window/player/shot.h"
#include "tests/window/player/timing.h"

namespace player {

// A toy in the air as one shot shows it.
struct Falling {
  int x, y, kind;
};

class Catcher {
 public:
  Catcher(Display* display, const Pictures& pictures)
      : display_(display), pictures_(pictures), hand_(display) {}

  // Whether a frame shows the round well: three toys or more wholly in the
  // air below the heads-up display, one of them in its lower half.
  static bool showsTheRound(const std::vector<Falling>& toys);

  // Plays the round until "Day  Complete!" shows on the field (true) or
  // `seconds` run out; prints what it caught and lost. The first frame that
  // shows her and the round well is written to `framePath` unless it is
  // empty.
  bool play(double seconds, const std::string& framePath);

 private:
  // A toy followed from shot to shot.
  struct Tracked {
    int x, y, kind;
    // Where Brisel stood when it was last seen, and when that was.
    int briselX;
    double seenAt;
    bool seen;
  };

  struct Candidate {
    Falling toy;
    double wrong;
  };

  // Where Brisel stands on the field with her net, and her frame.
  void findBrisel();
  // The toys in the air in the last shot.
  std::vector<Falling> fallingToys() const;
  // Adds the toys found in a patch that differs from the field (its box).
  void identify(int left, int right, int top, int bottom, std::vector<Falling>& toys,
                Hidden& hidden) const;
  // Adds a toy of `kind` at (x, y) to the candidates when it shows there.
  void consider(int kind, int x, int y, const Hidden& hidden,
                std::vector<Candidate>& candidates) const;
  // Takes the candidates that are toys, best first; returns how many.
  int take(std::vector<Candidate>& candidates, std::vector<Falling>& toys, Hidden& hidden) const;
  // Whether her net, with Brisel at briselX, is over a toy at toyX.
  bool inTheNet(int briselX, int toyX) const;
  // Follows the toys from shot to shot and counts those gone.
  void follow(const std::vector<Falling>& toys, double t, bool roundOver = false);
  // Whether a toy last seen as `toy` and gone by time t went into the net.
  bool caughtBetween(const Tracked& toy, double t) const;
  // Moves the pointer so that she stands under the toy to catch next.
  void aim(const std::vector<Falling>& toys);

  Display* display_;
  const Pictures& pictures_;
  Hand hand_;
  Shot shot_;
  double started_ = now();
  int briselX_ = INT_MIN, briselFrame_ = -1;
  std::vector<Tracked> tracked_;
  int caught_ = 0, lost_ = 0, unclear_ = 0, shots_ = 0;
  bool frameSaved_ = false;
};

}  // namespace player
