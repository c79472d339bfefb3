// Plays the real game in its real window as a person would: it looks at the
// screen the X server shows, knows what it sees from the game's own data
// files, and works the pointer and the left button through the X test
// extension, in small moves a few milliseconds apart, as a hand on a mouse
// does. Run it in the game's run folder (for the data files) with DISPLAY
// set to the game's server.
//
//   window_player play-until-bonus SECONDS
//     Sells toys in the shop until the bonus round's card shows (exit 0);
//     exit 1 at game over or when SECONDS run out.
//   window_player catch SECONDS [FRAME.rgb]
//     Catches the falling toys of a bonus round until "Day  Complete!"
//     shows on the field (exit 0); exit 1 when SECONDS run out. Writes the
//     first frame with Brisel and three toys in the air, one of them low, to
//     FRAME.rgb (raw RGB, 640x480), when given.
//   window_player tally SECONDS
//     Reads a day's tally as it counts and the opening of the next day;
//     exit 0 once that opening shows, 1 when SECONDS run out.
//   window_player look 0
//     Prints what the screen shows now, as the commands above read it.
//   window_player flick PIXELS MILLISECONDS
//     Flicks the pointer PIXELS window pixels sideways as a hand does with a
//     plain USB mouse: reports at 125 Hz, the speed rising and falling
//     smoothly over MILLISECONDS.
//
// Each command prints what it did and saw as lines of words and numbers,
// for the log and for the window test to check. The player's parts are in
// player/: what it sees (shot, game_pictures), its hand, the shop player,
// the catcher and the readouts.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/bitmap_font.h"
#include "platform/platform.h"
#include "tests/window/player/catcher.h"
#include "tests/window/player/game_pictures.h"
#include "tests/window/player/hand.h"
#include "tests/window/player/readouts.h"
#include "tests/window/player/shop_player.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr,
                 "usage: window_player play-until-bonus|tally|look SECONDS\n"
                 "       window_player catch SECONDS [FRAME.rgb]\n"
                 "       window_player flick PIXELS MILLISECONDS\n");
    return 2;
  }
  std::string command = argv[1];
  double seconds = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_player: cannot open the display\n");
    return 2;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "window_player: the X server has no test extension\n");
    return 2;
  }
  if (command == "flick" && argc == 4) {
    player::Hand(display).handFlick(std::atoi(argv[2]), std::atoi(argv[3]));
    XCloseDisplay(display);
    return 0;
  }
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  int result = 2;
  try {
    BitmapFont font;
    player::Pictures pictures(font);
    if (command == "play-until-bonus") {
      player::ShopPlayer shop(display, pictures);
      result = shop.playUntilBonus(seconds) ? 0 : 1;
    } else if (command == "catch") {
      player::Catcher catcher(display, pictures);
      result = catcher.play(seconds, argc > 3 ? argv[3] : "") ? 0 : 1;
    } else if (command == "look") {
      player::look(display, pictures);
      result = 0;
    } else if (command == "tally") {
      result = player::readTally(display, pictures, seconds) ? 0 : 1;
    } else {
      std::fprintf(stderr, "window_player: unknown command %s\n", command.c_str());
    }
  } catch (const std::string& message) {
    std::fprintf(stderr, "window_player: %s\n", message.c_str());
  }
  std::fflush(stdout);
  platform::exitLibrary();
  XCloseDisplay(display);
  return result;
}
