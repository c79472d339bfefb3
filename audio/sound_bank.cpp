#include "audio/sound_bank.h"

#include "audio/voice.h"
#include "data/data_files.h"
#include "platform/platform.h"

namespace {

// Stops every voice still playing `sample` and starts it once more. A sample
// that did not decode is never handed to the sample player.
void restart(SAMPLE* sample) {
  if (!sample) return;
  platform::stopSample(sample);
  platform::playSample(sample, kFullVolume, kCentre, kOwnPitch, false);
}

}  // namespace

SoundBank::SoundBank() {
  thrown_ = platform::loadSample(data_files::kThrownSound);
  miss_ = platform::loadSample(data_files::kMissSound);
  cry_ = platform::loadSample(data_files::kCrySound);
  score_ = platform::loadSample(data_files::kScoreSound);
  toy_ = platform::loadSample(data_files::kToySound);
  customer_ = platform::loadSample(data_files::kCustomerSound);
  extralife_ = platform::loadSample(data_files::kExtraLifeSound);
  addingpoint_ = platform::loadSample(data_files::kAddingPointSound);
  levelcomplete_ = platform::loadSample(data_files::kLevelCompleteSound);
}

SoundBank::~SoundBank() {
  platform::destroySample(thrown_);
  platform::destroySample(miss_);
  platform::destroySample(cry_);
  platform::destroySample(score_);
  platform::destroySample(toy_);
  platform::destroySample(customer_);
  platform::destroySample(extralife_);
  platform::destroySample(addingpoint_);
  platform::destroySample(levelcomplete_);
}

void SoundBank::playThrown() { restart(thrown_); }

void SoundBank::playToy() { restart(toy_); }

void SoundBank::playCustomer() { restart(customer_); }

// A miss cuts off Brisel's crying and the cry cuts off a miss: silence both,
// then start the one asked for.
void SoundBank::playMiss() {
  if (!miss_) return;
  if (cry_) platform::stopSample(cry_);
  restart(miss_);
}

void SoundBank::playCry() {
  if (!cry_) return;
  platform::stopSample(cry_);
  if (miss_) platform::stopSample(miss_);
  platform::playSample(cry_, kFullVolume, kCentre, kOwnPitch, false);
}

void SoundBank::playScore() { restart(score_); }

void SoundBank::playExtraLife() { restart(extralife_); }

void SoundBank::playAddingPoint() { restart(addingpoint_); }

void SoundBank::playLevelComplete() { restart(levelcomplete_); }
