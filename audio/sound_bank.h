// The game's nine sound effects, loaded once at start-up and played by name.
#pragma once

#include <allegro.h>

class SoundBank {
 public:
  // Loads the nine WAV files from the "sound" folder of the working folder.
  // A file that does not decode leaves its effect silent; nothing is reported.
  SoundBank();
  // Frees the nine samples, in the order they were loaded.
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Each operation stops its effect wherever it is still sounding and starts
  // it again from the beginning, once, at full volume, centred, at its own
  // pitch. A silent effect (one that did not decode) does nothing at all.
  void playThrown();
  void playToy();
  void playCustomer();
  // Miss and cry first silence both of them, cry then miss, so the two are
  // never heard together.
  void playMiss();
  void playCry();
  void playScore();
  void playExtraLife();
  void playAddingPoint();
  void playLevelComplete();

 private:
  SAMPLE* thrown_ = nullptr;
  SAMPLE* toy_ = nullptr;
  SAMPLE* customer_ = nullptr;
  SAMPLE* miss_ = nullptr;
  SAMPLE* cry_ = nullptr;
  SAMPLE* score_ = nullptr;
  SAMPLE* extralife_ = nullptr;
  SAMPLE* addingpoint_ = nullptr;
  SAMPLE* levelcomplete_ = nullptr;
};
