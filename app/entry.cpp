// The program's entry point, through the game library's wrapper.
#include <allegro.h>

#include <cstdio>
#include <ctime>

#include "app/game_folders.h"
#include "app/launch_options.h"
#include "app/main_routine.h"

int main(int argc, char** argv) {
  std::string problem;
  const std::optional<LaunchOptions> options = parseLaunchOptions(argc, argv, problem);
  if (!options) {
    std::fprintf(stderr, "gizzwick: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  // Answered before the library or the folders are touched: a text about
  // the game needs no display and leaves nothing behind. A text that could
  // not be written (a full disk, a closed pipe) must not look like success.
  if (options->request != LaunchRequest::Play) {
    std::fputs(options->request == LaunchRequest::Help ? kUsage : versionLine().c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  // Settled before anything else, so that the game reads its data the same
  // way wherever it was started from.
  const GameFolders folders = settleGameFolders();
  return runGizzwick(static_cast<unsigned>(time(nullptr)), folders, *options);
}
END_OF_MAIN()
