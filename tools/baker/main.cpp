// gizzbake: turns the readable sources in assets/ into the game's data files.
//
//   gizzbake ASSETS_DIR RUN_DIR [--contact-sheet FILE.png] [--icons DIR]
//            [--window-icon FILE.cpp]

#include <cstring>
#include <iostream>

#include "tools/baker/bake.h"
#include "tools/baker/text_source.h"

int main(int argc, char** argv) {
  bake::BakeOptions options;
  // Counts positional arguments: 0 before ASSETS_DIR, 1 before RUN_DIR, 2 when both are given. It
  // is set to -1 on anything unrecognised, including a third positional or an option given without
  // its value.
  int plain = 0;
  for (int i = 1; i < argc; ++i) {
    // An option is taken only when a value follows. As the last argument it falls through to the
    // usage error.
    if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
      options.contactSheet = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      options.iconsDir = argv[++i];
    } else if (std::strcmp(argv[i], "--window-icon") == 0 && i + 1 < argc) {
      options.windowIcon = argv[++i];
    } else if (argv[i][0] != '-' && plain == 0) {
      options.assetsDir = argv[i], ++plain;
    } else if (argv[i][0] != '-' && plain == 1) {
      options.runDir = argv[i], ++plain;
    } else {
      plain = -1;
      break;
    }
  }
  if (plain != 2) {
    std::cerr << "usage: gizzbake ASSETS_DIR RUN_DIR [--contact-sheet FILE.png] [--icons DIR]"
                 " [--window-icon FILE.cpp]\n";
    // Exit code 2 is a usage error, 1 is a fault while baking, and 0 is success.
    return 2;
  }
  try {
    int count = bake::bakeAll(options);
    std::cout << "gizzbake: " << count << " data files in " << options.runDir << "\n";
  } catch (const bake::BakeError& e) {
    std::cerr << "gizzbake: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
