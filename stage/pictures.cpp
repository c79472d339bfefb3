/*
 * Owns the shared single images, each loaded from a data file and handed back through
 * releaseImage; the destructor releases every slot. Loading the title pair replaces any copies
 * still held, and the day background is switched between shop and field as the mode changes.
 */
#include "stage/pictures.h"

#include "data/data_files.h"
#include "gfx/images.h"

Pictures::~Pictures() {
  releaseImage(logo_);
  releaseImage(life_);
  releaseImage(fail_);
  releaseImage(cursor_);
  releaseImage(titleBackground_);
  releaseDayBackgrounds();
}

void Pictures::loadIcons() {
  cursor_ = loadImage(data_files::kCursor);
  fail_ = loadImage(data_files::kFailIcon);
  life_ = loadImage(data_files::kLifeIcon);
}

void Pictures::loadTitle() {
  releaseImage(logo_);
  logo_ = loadImage(data_files::kLogo);
  releaseImage(titleBackground_);
  titleBackground_ = loadImage(data_files::kTitleBackground);
}

void Pictures::replaceLogo(BITMAP* logo) {
  releaseImage(logo_);
  logo_ = logo;
}

void Pictures::releaseTitle() {
  releaseImage(logo_);
  releaseImage(titleBackground_);
}

void Pictures::loadDayBackground(bool bonusRound) {
  // A reference to the member itself, so loading fills that slot directly. The other background is
  // released first, and a wanted one already loaded is kept: two shop days in a row load the shop
  // only once.
  BITMAP*& wanted = bonusRound ? fieldBackground_ : shopBackground_;
  releaseImage(bonusRound ? shopBackground_ : fieldBackground_);
  if (!wanted)
    wanted = loadImage(bonusRound ? data_files::kFieldBackground : data_files::kShopBackground);
}

void Pictures::releaseDayBackgrounds() {
  releaseImage(shopBackground_);
  releaseImage(fieldBackground_);
}
