#include "stage/pictures.h"

#include "data/data_files.h"
#include "gfx/images.h"

BITMAP* cursor_sprite = nullptr;
BITMAP* fail_sprite = nullptr;
BITMAP* life_sprite = nullptr;
BITMAP* logo = nullptr;
BITMAP* title_background = nullptr;
BITMAP* shop_background = nullptr;
BITMAP* field_background = nullptr;

void loadIconPictures() {
  cursor_sprite = loadImage(data_files::kCursor);
  fail_sprite = loadImage(data_files::kFailIcon);
  life_sprite = loadImage(data_files::kLifeIcon);
}

void loadTitlePictures() {
  releaseImage(logo);
  logo = loadImage(data_files::kLogo);
  releaseImage(title_background);
  title_background = loadImage(data_files::kTitleBackground);
}

void releaseTitlePictures() {
  releaseImage(logo);
  releaseImage(title_background);
}

void loadDayBackground(bool bonusRound) {
  BITMAP*& wanted = bonusRound ? field_background : shop_background;
  releaseImage(bonusRound ? shop_background : field_background);
  if (!wanted)
    wanted = loadImage(bonusRound ? data_files::kFieldBackground : data_files::kShopBackground);
}

void releaseDayBackgrounds() {
  releaseImage(shop_background);
  releaseImage(field_background);
}

void releasePictures() {
  releaseImage(logo);
  releaseImage(life_sprite);
  releaseImage(fail_sprite);
  releaseImage(cursor_sprite);
  releaseImage(title_background);
  releaseDayBackgrounds();
}
