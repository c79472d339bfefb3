// The single pictures that the screens share, besides the sprite banks: the
// pointer, the heads-up icons, the title's logo and background, and the day
// backgrounds. Which of the title and day pictures are loaded is decided by
// the game flow as the mode changes; the screens only draw them.
#pragma once

#include <allegro.h>

class Pictures {
 public:
  // None loaded.
  Pictures() = default;
  // Releases whatever is loaded.
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // Loads the pointer and the two heads-up icons.
  void loadIcons();

  // Loads the logo and the title background, replacing any copies still
  // loaded.
  void loadTitle();
  void releaseTitle();
  // Puts `logo` in place of the logo loaded, which is released; the
  // pictures own it from then on. For a test that needs a logo of its own.
  void replaceLogo(BITMAP* logo);

  // Makes the background of a day the one loaded: the field for a bonus
  // round, the shop otherwise. The other one is released; the wanted one is
  // loaded unless it already is.
  void loadDayBackground(bool bonusRound);
  // Releases whichever day background is loaded.
  void releaseDayBackgrounds();

  BITMAP* cursor() const { return cursor_; }
  BITMAP* fail() const { return fail_; }
  BITMAP* life() const { return life_; }
  // Loaded while the title shows, released while a game runs.
  BITMAP* logo() const { return logo_; }
  BITMAP* titleBackground() const { return titleBackground_; }
  // The shop, behind a day in the shop, or the field, behind a bonus round:
  // at most one of them is loaded, and only while a game runs or a high
  // score is named.
  BITMAP* shopBackground() const { return shopBackground_; }
  BITMAP* fieldBackground() const { return fieldBackground_; }

 private:
  BITMAP* cursor_ = nullptr;
  BITMAP* fail_ = nullptr;
  BITMAP* life_ = nullptr;
  BITMAP* logo_ = nullptr;
  BITMAP* titleBackground_ = nullptr;
  BITMAP* shopBackground_ = nullptr;
  BITMAP* fieldBackground_ = nullptr;
};
