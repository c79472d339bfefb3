/*
 * Installs the game's mouse, then loads the icons, sprite banks and title pictures.
 */
#include "stage/world.h"

World::World() {
  installGameMouse(mouse);
  pictures.loadIcons();
  sprites.loadBriselFrames();
  sprites.loadToys();
  sprites.loadCustomers();
  sprites.loadBeltFrames();
  pictures.loadTitle();
}
