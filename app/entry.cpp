// The program's entry point, through the game library's wrapper.
#include <allegro.h>

#include <ctime>

#include "app/main_routine.h"

int main() { return runGizzwick(static_cast<unsigned>(time(nullptr))); }
END_OF_MAIN()
