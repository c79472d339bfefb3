// The single pictures that the screens share, besides the sprite banks: the
// pointer, the heads-up icons, the title's logo and background, and the day
// backgrounds. Which of the title and day pictures are loaded is decided by
// the game flow as the mode changes; the screens only draw them.
#pragma once

#include <allegro.h>

extern BITMAP* cursor_sprite;
extern BITMAP* fail_sprite;
extern BITMAP* life_sprite;
// Loaded while the title shows, released while a game runs.
extern BITMAP* logo;
extern BITMAP* title_background;
// The shop, behind a day in the shop, or the field, behind a bonus round:
// at most one of them is loaded, and only while a game runs.
extern BITMAP* shop_background;
extern BITMAP* field_background;

// Loads the pointer and the two heads-up icons.
void loadIconPictures();

// Loads the logo and the title background, replacing any copies still
// loaded.
void loadTitlePictures();
void releaseTitlePictures();

// Makes the background of a day the one loaded: the field for a bonus round,
// the shop otherwise. The other one is released; the wanted one is loaded
// unless it already is.
void loadDayBackground(bool bonusRound);
// Releases whichever day background is loaded.
void releaseDayBackgrounds();

// Releases every single picture and leaves all the pointers null.
void releasePictures();
