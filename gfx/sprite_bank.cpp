#include "gfx/sprite_bank.h"

#include <string>

#include "app/images.h"

SpriteBank* sprite_bank = nullptr;

namespace {

// Image files in index order.
const char* const kBriselFiles[SpriteBank::kBriselFrames] = {
    "sprites/brisel/briselforward.bmp",    "sprites/brisel/briselright1.bmp",
    "sprites/brisel/briselright2.bmp",     "sprites/brisel/briselright3.bmp",
    "sprites/brisel/briselleft1.bmp",      "sprites/brisel/briselleft2.bmp",
    "sprites/brisel/briselleft3.bmp",      "sprites/brisel/briselforwardnet.bmp",
    "sprites/brisel/briselrightnet1.bmp",  "sprites/brisel/briselrightnet2.bmp",
    "sprites/brisel/briselrightnet3.bmp",  "sprites/brisel/briselleftnet1.bmp",
    "sprites/brisel/briselleftnet2.bmp",   "sprites/brisel/briselleftnet3.bmp",
    "sprites/brisel/briselhold.bmp",       "sprites/brisel/briselthrow1.bmp",
    "sprites/brisel/briselthrow2.bmp",     "sprites/brisel/briselthrow3.bmp",
    "sprites/brisel/brisellose1.bmp",      "sprites/brisel/brisellose2.bmp",
    "sprites/brisel/brisellose3.bmp",      "sprites/brisel/brisellose4.bmp",
    "sprites/brisel/briselwin1.bmp",       "sprites/brisel/briselwin2.bmp",
    "sprites/brisel/briselwin3.bmp",       "sprites/brisel/briselwin4.bmp",
    "sprites/brisel/briselwin5.bmp",
};

const char* const kToyFiles[SpriteBank::kToyImages] = {
    "sprites/toys/starfighter.bmp",    "sprites/toys/actionfigure.bmp",
    "sprites/toys/baseballbat.bmp",    "sprites/toys/basketball.bmp",
    "sprites/toys/bigrabitatodoll.bmp", "sprites/toys/boombox.bmp",
    "sprites/toys/camera.bmp",         "sprites/toys/doll.bmp",
    "sprites/toys/frienddoll.bmp",     "sprites/toys/beedoll.bmp",
    "sprites/toys/hyperfirerc.bmp",    "sprites/toys/handheldgame.bmp",
    "sprites/toys/racecar.bmp",        "sprites/toys/rubixcube.bmp",
    "sprites/toys/smallbeardoll.bmp",  "sprites/toys/smallpuppydoll.bmp",
    "sprites/toys/top.bmp",            "sprites/toys/superhero.bmp",
    "sprites/toys/train.bmp",          "sprites/toys/watergun.bmp",
};

// The seven kinds in their normal look, then the same kinds in their angry
// look; the annoying kid's two images are its two animation frames.
const char* const kCustomerFiles[SpriteBank::kCustomerImages] = {
    "sprites/customers/afro.bmp",       "sprites/customers/glasses.bmp",
    "sprites/customers/golden.bmp",     "sprites/customers/jacket.bmp",
    "sprites/customers/spiky.bmp",      "sprites/customers/sweet.bmp",
    "sprites/customers/annoy1.bmp",     "sprites/customers/afrored.bmp",
    "sprites/customers/glassesred.bmp", "sprites/customers/goldenred.bmp",
    "sprites/customers/jacketred.bmp",  "sprites/customers/spikyred.bmp",
    "sprites/customers/sweetred.bmp",   "sprites/customers/annoy2.bmp",
};

// The bank counts as loaded from the first image on, so that the images of
// a load cut short by an undecodable file are still freed by the unload.
template <int N>
void loadAll(BITMAP* (&images)[N], const char* const (&files)[N], bool& loaded) {
  loaded = true;
  for (int i = 0; i < N; ++i) images[i] = loadImage(files[i]);
}

template <int N>
void unloadAll(BITMAP* (&images)[N], bool& loaded) {
  for (BITMAP*& image : images) releaseImage(image);
  loaded = false;
}

std::string beltFile(int i) { return "sprites/belt/belt" + std::to_string(i + 1) + ".bmp"; }

}  // namespace

SpriteBank::~SpriteBank() {
  if (briselLoaded_) unloadBriselFrames();
  if (toysLoaded_) unloadToys();
  if (customersLoaded_) unloadCustomers();
  if (beltLoaded_) unloadBeltFrames();
}

void SpriteBank::loadBriselFrames() { loadAll(briselFrames_, kBriselFiles, briselLoaded_); }
void SpriteBank::loadToys() { loadAll(toyImages_, kToyFiles, toysLoaded_); }
void SpriteBank::loadCustomers() { loadAll(customerImages_, kCustomerFiles, customersLoaded_); }

void SpriteBank::loadBeltFrames() {
  beltLoaded_ = true;
  for (int i = 0; i < kBeltFrames; ++i) beltFrames_[i] = loadImage(beltFile(i));
}

void SpriteBank::unloadBriselFrames() { unloadAll(briselFrames_, briselLoaded_); }
void SpriteBank::unloadToys() { unloadAll(toyImages_, toysLoaded_); }
void SpriteBank::unloadCustomers() { unloadAll(customerImages_, customersLoaded_); }
void SpriteBank::unloadBeltFrames() { unloadAll(beltFrames_, beltLoaded_); }
