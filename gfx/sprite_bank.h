// Every animated or repeated game image, addressed by index. The index is the
// contract with the game logic: a toy's kind is its toy image, a customer's
// kind its customer image, the belt's phase its belt frame.
#pragma once

#include <allegro.h>

class SpriteBank {
 public:
  static constexpr int kBriselFrames = 27;
  static constexpr int kToyImages = 20;
  static constexpr int kCustomerImages = 14;
  static constexpr int kBeltFrames = 16;

  SpriteBank() = default;
  // Unloads every bank still loaded: Brisel, toys, customers, belt.
  ~SpriteBank();
  SpriteBank(const SpriteBank&) = delete;
  SpriteBank& operator=(const SpriteBank&) = delete;

  void loadBriselFrames();
  void loadToys();
  void loadCustomers();
  void loadBeltFrames();
  void unloadBriselFrames();
  void unloadToys();
  void unloadCustomers();
  void unloadBeltFrames();

  // Borrowed images; no range check, the game passes only valid indices.
  BITMAP* briselFrame(int i) const { return briselFrames_[i]; }
  BITMAP* toyImage(int i) const { return toyImages_[i]; }
  BITMAP* customerImage(int i) const { return customerImages_[i]; }
  BITMAP* beltFrame(int i) const { return beltFrames_[i]; }

  bool briselLoaded() const { return briselLoaded_; }
  bool toysLoaded() const { return toysLoaded_; }
  bool customersLoaded() const { return customersLoaded_; }
  bool beltLoaded() const { return beltLoaded_; }

 private:
  bool briselLoaded_ = false;
  bool toysLoaded_ = false;
  bool customersLoaded_ = false;
  bool beltLoaded_ = false;
  BITMAP* briselFrames_[kBriselFrames] = {};
  BITMAP* toyImages_[kToyImages] = {};
  BITMAP* customerImages_[kCustomerImages] = {};
  BITMAP* beltFrames_[kBeltFrames] = {};
};
