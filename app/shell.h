// What the application shell shares with every screen: the two drawing
// buffers, the flags of the main loop and the single pictures.
#pragma once

#include <allegro.h>

// Every screen draws into the 320x240 back buffer; the present step stretches
// it into the 640x480 stretch buffer, copies that to the screen and clears
// the back buffer, so drawing always starts from black.
extern BITMAP* back_buffer;
extern BITMAP* stretch_buffer;

// The main loop runs while this is true; Escape on the title clears it.
extern bool program_running;
// Toys caught in the current bonus round.
extern int bonus_caught;
// A press of Escape or P has been acted on and the key is still held.
extern bool escape_latch;
extern bool pause_latch;

// Single pictures owned by the main routine. The day background is the shop
// or the field, whichever the current day needs; the logo and the title
// background are released while a game runs.
extern BITMAP* cursor_sprite;
extern BITMAP* fail_sprite;
extern BITMAP* life_sprite;
extern BITMAP* logo;
extern BITMAP* title_background;
extern BITMAP* shop_background;
extern BITMAP* field_background;

// Creates the game's mouse: swings measured in the 320x240 logical picture
// with the game's own thresholds, swing mode off, the pointer kept inside the
// picture. The screens draw the pointer themselves.
void createGameMouse();

// Loads the logo and the title background for the title, replacing any
// copies still loaded.
void loadTitleImages();

// Puts the shell's globals back to their start values (a run starts clean,
// and the tests run the game many times in one process).
void resetShellGlobals();
