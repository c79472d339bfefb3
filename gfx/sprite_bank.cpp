/*
 * Fills and empties the four image banks, one whole bank at a time. A load reads every slot of a
 * bank's array from its list of files through loadImage, which throws on the first bad file. An
 * unload releases every slot back to null and lowers the bank's flag.
 */
#include "gfx/sprite_bank.h"

#include "data/data_files.h"
#include "gfx/images.h"

namespace {

// The bank counts as loaded from the first image on, so that the images of
// a load cut short by an undecodable file are still freed by the unload.
static_assert(SpriteBank::kBriselFrames == data_files::kBriselFrames.size());
static_assert(SpriteBank::kToyImages == data_files::kToyImages.size());
static_assert(SpriteBank::kCustomerImages == data_files::kCustomerImages.size());
static_assert(SpriteBank::kBeltFrames == data_files::kBeltFrames.size());

// N is taken from the member array, and the file list must have the same length; a throw stops the
// loop and leaves the later slots as they were.
template <size_t N>
void loadAll(BITMAP* (&images)[N], const std::array<data_files::ImageFile, N>& files,
             bool& loaded) {
  loaded = true;
  for (size_t i = 0; i < N; ++i) images[i] = loadImage(files[i]);
}

// releaseImage nulls each slot, so a bank cut short by a throw still unloads without touching its
// empty slots.
template <size_t N>
void unloadAll(BITMAP* (&images)[N], bool& loaded) {
  for (BITMAP*& image : images) releaseImage(image);
  loaded = false;
}

}  // namespace

SpriteBank::~SpriteBank() {
  if (briselLoaded_) unloadBriselFrames();
  if (toysLoaded_) unloadToys();
  if (customersLoaded_) unloadCustomers();
  if (beltLoaded_) unloadBeltFrames();
}

void SpriteBank::loadBriselFrames() {
  loadAll(briselFrames_, data_files::kBriselFrames, briselLoaded_);
}
void SpriteBank::loadToys() { loadAll(toyImages_, data_files::kToyImages, toysLoaded_); }
void SpriteBank::loadCustomers() {
  loadAll(customerImages_, data_files::kCustomerImages, customersLoaded_);
}
void SpriteBank::loadBeltFrames() { loadAll(beltFrames_, data_files::kBeltFrames, beltLoaded_); }

void SpriteBank::unloadBriselFrames() { unloadAll(briselFrames_, briselLoaded_); }
void SpriteBank::unloadToys() { unloadAll(toyImages_, toysLoaded_); }
void SpriteBank::unloadCustomers() { unloadAll(customerImages_, customersLoaded_); }
void SpriteBank::unloadBeltFrames() { unloadAll(beltFrames_, beltLoaded_); }
