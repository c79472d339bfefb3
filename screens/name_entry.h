// The screen on which a new high score gets its name. There is no typing:
// the player clicks the letters of a grid of 38 characters, "Delete" to take
// the last one back and "END!" to keep the name as it stands. The name goes
// straight into high_scores, which is saved to hi.dat when the program ends.
#pragma once

#include <allegro.h>

class NameEntry {
 public:
  // Puts `score` into high_scores under a blank name (three spaces) at the
  // first entry it beats. A score that beats no entry leaves the table as it
  // was, and there is nothing to name: rank() is -1.
  explicit NameEntry(int score);

  // The whole screen, with a 60 Hz loop of its own: loads the high-score
  // track and the shop background, runs frames until "END!" is clicked, then
  // stops the track and releases the background. A quit request ends it at
  // once, with the name as far as it was entered. Does nothing when there is
  // no entry to name. Clears clickLatch and drops the clicks made before it
  // came up, so that a button already down counts as a press but a click
  // already over does not; a button still down at the end stays latched for
  // the title.
  void run();

  // One frame into `target`, over the shop background, which must be loaded:
  // polls the mouse and takes a press, then draws the screen as it stands
  // after it, the pointer last. Takes a press the way the title does: a new
  // press since the last poll, however short, or the button found down while
  // clickLatch is clear. Does nothing when there is no entry to name.
  void runFrame(BITMAP* target);

  // The new entry's place in high_scores (0 the best), or -1.
  int rank() const { return rank_; }
  // How many characters of the name are entered, 0 to 3: the next one goes
  // there.
  int column() const { return column_; }
  // "END!" has been clicked.
  bool done() const { return done_; }

 private:
  void draw(BITMAP* target) const;

  int rank_ = -1;
  int column_ = 0;
  bool done_ = false;
};
