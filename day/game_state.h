// Brisel and the player's record: where she stands and what she does, the
// toy in her hands or in flight, and the lives, misses and earnings.
#pragma once

#include <allegro.h>

#include <memory>

#include "day/toy.h"

class Customer;
class Mouse;
class SoundBank;
class SpriteBank;

class GameState {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  int x() const { return x_; }
  int y() const { return y_; }
  void setPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }

  // The toy Brisel carries or has thrown; owned here.
  Toy* heldToy() const { return heldToy_.get(); }
  // Hands a toy to Brisel.
  void setHeldToy(std::unique_ptr<Toy> toy) { heldToy_ = std::move(toy); }
  // Deletes the held toy, if any.
  void discardHeldToy() { heldToy_.reset(); }

  int misses() const { return misses_; }
  void setMisses(int misses) { misses_ = misses; }
  int lives() const { return lives_; }
  void setLives(int lives) { lives_ = lives; }
  int earnings() const { return earnings_; }
  void setEarnings(int earnings) { earnings_ = earnings; }
  int nextLifeAt() const { return nextLifeAt_; }
  void setNextLifeAt(int amount) { nextLifeAt_ = amount; }
  int loseTimer() const { return loseTimer_; }
  int throwStep() const { return throwStep_; }
  int walkDir() const { return walkDir_; }
  int walkFrame() const { return walkFrame_; }
  int targetLane() const { return targetLane_; }

  // Starts the 150-frame lose-a-life animation.
  void startLoseSequence() { loseTimer_ = 0; }
  // No toy in flight any more.
  void cancelThrow() { throwStep_ = -1; }

  // A new game: 3 lives, no earnings, the first extra life at $7000, Brisel
  // back at (120, 160) with empty hands. walkDir stays as it was.
  void startNewGame();

  // The extra-life rule, applied after every addition to the earnings:
  // reaching the next threshold gives a life, and the threshold moves $9000
  // on. No single addition is that large, so one life at most.
  void applyExtraLifeRule(SoundBank& sounds);

  // One frame of the day round for Brisel: the lose animation, walking after
  // the pointer and picking a toy, picking a customer, the swing that throws,
  // and the flight of the toy with the sale when it lands.
  void updateDay(std::unique_ptr<Toy> (&belt)[9], std::unique_ptr<Customer> (&lanes)[4],
                 Mouse& mouse, SoundBank& sounds, bool& day_intro_pending, int& day_sales);
  // Draws Brisel's current frame at her position.
  void drawDay(BITMAP* target, const SpriteBank& bank) const;

 private:
  void walkAfter(int pointerX);
  void pickToy(std::unique_ptr<Toy> (&belt)[9], SoundBank& sounds);
  void pickCustomer(std::unique_ptr<Customer> (&lanes)[4], Mouse& mouse, SoundBank& sounds);
  void flyToy(std::unique_ptr<Customer> (&lanes)[4], Mouse& mouse, SoundBank& sounds,
              int& day_sales);

  int x_ = 0;
  int y_ = 0;
  int loseTimer_ = -1;
  int misses_ = 0;
  int lives_ = 3;
  int throwStep_ = -1;
  int walkDir_ = 0;
  int walkFrame_ = 0;
  int targetLane_ = -1;
  int throwStartX_ = -1;
  int throwStartY_ = -1;
  int earnings_ = 0;
  int nextLifeAt_ = 7000;
  std::unique_ptr<Toy> heldToy_;
};

// The one game record of the running game, owned by the main routine.
extern GameState* game_state;
