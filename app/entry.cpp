// The program's entry point, through the game library's wrapper.
#include <allegro.h>

#include <ctime>

#include "app/game_folders.h"
#include "app/main_routine.h"

int main() {
  // Settled before anything else, so that the game reads its data the same
  // way wherever it was started from.
  const GameFolders folders = settleGameFolders();
  return runGizzwick(static_cast<unsigned>(time(nullptr)), folders);
}
END_OF_MAIN()
