// Brisel, the shopkeeper: where she stands and how she walks, the toy in her
// hands or in flight, and her lose-a-life animation. In a day she walks after
// the pointer, picks a toy off the belt and a customer with the left button,
// and throws with a swing of the mouse; the toy flies for 20 frames and the
// sale is settled when it lands.
#pragma once

#include <allegro.h>

#include <memory>

#include "day/toy.h"

class Belt;
class GameState;
class Lanes;
class Mouse;
class SoundBank;
class SpriteBank;

class Brisel {
 public:
  Brisel() = default;
  Brisel(const Brisel&) = delete;
  Brisel& operator=(const Brisel&) = delete;

  int x() const { return x_; }
  int y() const { return y_; }
  void setPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }

  // The toy she carries or has thrown; owned here.
  Toy* heldToy() const { return heldToy_.get(); }
  // Hands her a toy.
  void setHeldToy(std::unique_ptr<Toy> toy) { heldToy_ = std::move(toy); }
  // Deletes the held toy, if any.
  void discardHeldToy() { heldToy_.reset(); }

  int loseTimer() const { return loseTimer_; }
  int throwStep() const { return throwStep_; }
  int walkDir() const { return walkDir_; }
  int walkFrame() const { return walkFrame_; }
  int targetLane() const { return targetLane_; }

  // Starts the 150-frame lose-a-life animation.
  void startLoseSequence() { loseTimer_ = 0; }
  // Ends the lose animation, if one is going: the life is taken from
  // `record` and the misses start again from none.
  void endLoseSequence(GameState& record);
  // No toy in flight any more.
  void cancelThrow() { throwStep_ = -1; }

  // A new game: back at (120, 160) with empty hands, no throw and no lose
  // animation. walkDir stays as it was.
  void startNewGame();

  // One step of walking after the pointer: two pixels a frame, or four when
  // the pointer is far ahead, with the walk cycle's frame counted on.
  void walkAfter(int pointerX);

  // One frame of the day: the lose animation (which, when it ends, takes a
  // life from `record` and asks for the day's opening again), walking after
  // the pointer and picking a toy off `belt`, picking a customer in `lanes`,
  // the swing that throws, and the flight of the toy with the sale when it
  // lands: the customer's price into the record's earnings and a paying
  // sale into its day's sales.
  void updateDay(GameState& record, Belt& belt, Lanes& lanes, Mouse& mouse, SoundBank& sounds);
  // Draws her current frame of the day at her position.
  void drawDay(BITMAP* target, const SpriteBank& bank) const;

  // One frame of the bonus round: she walks after the pointer with her net,
  // as she walks in the shop; she throws nothing and picks nothing.
  void updateBonus(const Mouse& mouse);
  // Draws her bonus-round frame, with the net, at her position.
  void drawBonus(BITMAP* target, const SpriteBank& bank) const;

 private:
  void pickToy(Belt& belt, const Mouse& mouse, SoundBank& sounds);
  void pickCustomer(Lanes& lanes, Mouse& mouse, SoundBank& sounds);
  void flyToy(GameState& record, Lanes& lanes, Mouse& mouse, SoundBank& sounds);
  // Her frame for the walk so far: `standing` when she stands, else the
  // cycle from the first frame of the way she faces.
  int walkingFrame(int standing, int firstRight, int firstLeft) const;

  int x_ = 0;
  int y_ = 0;
  int loseTimer_ = -1;
  int throwStep_ = -1;
  int walkDir_ = 0;
  int walkFrame_ = 0;
  int targetLane_ = -1;
  int throwStartX_ = -1;
  int throwStartY_ = -1;
  std::unique_ptr<Toy> heldToy_;
};
