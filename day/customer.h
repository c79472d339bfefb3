// A customer at one of the four counter lanes: waits for a toy, turns red
// when it has waited long, leaves angry when its patience runs out. The
// annoying kid never leaves by itself and pays double.
#pragma once

#include <allegro.h>

class SpriteBank;

class Customer {
 public:
  static constexpr int kAnnoyingKid = 6;
  // Left x of each lane; every customer stands at y 50, 32x32.
  static constexpr int kLaneX[4] = {82, 136, 194, 246};
  static constexpr int kTop = 50;

  // A customer of a random kind (one draw of rand()).
  Customer();

  void setLane(int lane) { lane_ = lane; }
  int lane() const { return lane_; }
  int x() const { return kLaneX[lane_]; }
  int patience() const { return patience_; }
  void setPatience(int patience) { patience_ = patience; }
  int kind() const { return kind_; }
  bool isGirl() const { return isGirl_; }
  // Kinds 2 and 5 are the girls.
  static constexpr bool isGirlKind(int kind) { return kind % 3 == 2; }
  bool isAnnoyingKid() const { return kind_ == kAnnoyingKid; }
  void setVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }

  // One frame: the kid's 20-frame taunt cycles; anybody else loses a frame of
  // patience, down to 0.
  void update();
  // Draws the customer when visible: red in the last 400 frames of patience;
  // the kid alternates its two frames every 10.
  void draw(BITMAP* target, const SpriteBank& bank) const;

 private:
  int lane_ = -1;
  int patience_ = -1;
  int kind_;
  bool isGirl_;
  bool visible_ = false;
};

// Frames a new customer waits on this day: 15 seconds on day 1, 40 frames
// fewer each day, 220 from day 18 on.
int patienceForDay(int day);
