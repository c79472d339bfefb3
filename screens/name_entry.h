// The screen on which a new high score gets its name. There is no typing:
// the player clicks the letters of a grid of 38 characters, "Delete" to take
// the last one back and "END!" to keep the name as it stands. The name goes
// straight into the table, which is saved to hi.dat when the program ends.
#pragma once

struct HighScoreTable;
struct World;

class NameEntry {
 public:
  // Puts `score` into `table` under a blank name (three spaces) at the first
  // entry it beats. A score that beats no entry leaves the table as it was,
  // and there is nothing to name: rank() is -1.
  NameEntry(HighScoreTable& table, int score);

  // Opens the screen: loads the high-score tune and the shop background.
  // Opens the mouse's click latch and drops the clicks made before the
  // screen came up, so that a button already down counts as a click but a
  // click already over does not.
  void begin(World& world);

  // One frame into the back buffer, over the shop background: feeds the
  // tune, polls the mouse and takes a click (Mouse::takeClick) into the
  // name in `table`, then draws the screen as it stands after it, the
  // pointer last. Returns true once "END!" has been clicked; at once, with
  // nothing done, when there is no entry to name.
  bool runFrame(World& world, HighScoreTable& table);

  // Closes the screen: stops the tune and releases the background. A
  // button still down stays latched for the title.
  void end(World& world);

  // The new entry's place in the table (0 the best), or -1.
  int rank() const { return rank_; }
  // How many characters of the name are entered, 0 to 3: the next one goes
  // there.
  int column() const { return column_; }
  // "END!" has been clicked.
  bool done() const { return done_; }

 private:
  void takePress(HighScoreTable& table, int x, int y);
  void draw(World& world, const HighScoreTable& table) const;

  int rank_ = -1;
  int column_ = 0;
  bool done_ = false;
};
