#include "tests/window/player/shop_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "day/customer.h"
#include "day/toy.h"

namespace player {

namespace {

bool universal(int kind) { return toyPrice(kind, false) > 0 && toyPrice(kind, true) > 0; }

// What a customer of `kind` pays for a toy of `toyKind`, the kid twice the
// boys' price.
int pays(int kind, int toyKind) {
  int price = toyPrice(toyKind, Customer::isGirlKind(kind));
  return kind == Customer::kAnnoyingKid ? 2 * price : price;
}

}  // namespace

bool ShopPlayer::playUntilBonus(double seconds) {
  const double end = now() + seconds;
  bool result = false;
  while (now() < end) {
    if (!shot_.grab(display_)) break;
    ++shots_;
    if (pictures_.bonusCard.on(shot_)) {
      cardEarnings_ = pictures_.earnings(shot_);
      cardDay_ = pictures_.day(shot_);
      result = true;
      break;
    }
    if (pictures_.gameOver.on(shot_)) {
      gameOver_ = true;
      break;
    }
    step();
  }
  if (hand_.down()) hand_.release();
  report(result);
  return result;
}

void ShopPlayer::report(bool reachedBonus) const {
  std::printf("shop: %s after %.0f s\n",
              reachedBonus ? "bonus card"
              : gameOver_  ? "game over"
                           : "timed out",
              now() - started_);
  std::printf("throws %d sold %d unwanted %d swings %d toys picked %d customers picked %d\n",
              throws_, sold_, unwanted_, swings_, toysPicked_, customersPicked_);
  std::printf("misses seen %d lives lost %d days seen %d shots %d\n", missesSeen_, livesLost_,
              daysSeen_, shots_);
  if (reachedBonus) std::printf("card day %d earnings %d\n", cardDay_, cardEarnings_);
}

ShopPlayer::Prompt ShopPlayer::prompt() const {
  if (pictures_.pickToy.on(shot_)) return Prompt::PickToy;
  if (pictures_.pickCustomer.on(shot_)) return Prompt::PickCustomer;
  if (pictures_.throwIt.on(shot_)) return Prompt::Throw;
  return Prompt::Unknown;
}

void ShopPlayer::step() {
  double t = now();
  Prompt p = prompt();
  if (p == Prompt::Unknown) {
    // An opening, a tally or nothing of the game: hands off.
    if (hand_.down()) hand_.release();
    if (pictures_.ready.on(shot_)) {
      int day = pictures_.day(shot_);
      if (day > 0 && day != day_) {
        day_ = day;
        ++daysSeen_;
      }
      for (LaneSeen& lane : lanes_) lane = LaneSeen{};
    }
    pause(0.02);
    return;
  }
  readRecord();
  readLanes(t);
  findBrisel();
  if (p != Prompt::Throw && throwing_) landed();
  switch (p) {
    case Prompt::PickToy:
      pickToy();
      break;
    case Prompt::PickCustomer:
      pickCustomer();
      break;
    case Prompt::Throw:
      swingOrWait();
      break;
    case Prompt::Unknown:
      break;
  }
  lastPrompt_ = p;
}

// The heads-up display: earnings, misses and spare lives.
// A count is taken once two shots in a row agree on it.
void ShopPlayer::readRecord() {
  int earnings = pictures_.earnings(shot_);
  if (earnings >= 0) earnings_ = earnings;
  int misses = pictures_.icons(shot_, pictures_.fail, 40, 16);
  int spare = pictures_.icons(shot_, pictures_.life, 72, 0);
  bool agreed = misses == lastMisses_ && spare == lastSpare_;
  lastMisses_ = misses;
  lastSpare_ = spare;
  if (!agreed || (misses == misses_ && spare == spareLives_)) return;
  if (misses_ >= 0 && misses > misses_) missesSeen_ += misses - misses_;
  // The third miss of a life clears the icons at once.
  if (misses_ > 0 && misses == 0) ++missesSeen_;
  if (spareLives_ >= 0 && spare < spareLives_) livesLost_ += spareLives_ - spare;
  std::printf("%.1f s: %d misses, %d spare lives, earnings %d\n", now() - started_, misses, spare,
              earnings_);
  std::fflush(stdout);
  spareLives_ = spare;
  misses_ = misses;
}

double ShopPlayer::patienceSeconds() const {
  int day = std::max(day_, 1);
  return patienceForDay(day) / 60.0;
}

// The customers at the counter, and when each will run out of patience:
// the day's patience from when it came, 400 frames from when it turned
// red, 300 from when the annoying kid came.
void ShopPlayer::readLanes(double t) {
  for (int lane = 0; lane < 4; ++lane) {
    int image = customerAt(shot_, pictures_, lane);
    // The second seven are the first in their angry red, but for the
    // annoying kid, whose second image is his other frame.
    int seenKind = image < 0 ? -1 : image % 7;
    bool red = image >= 7 && seenKind != Customer::kAnnoyingKid;
    LaneSeen& seen = lanes_[lane];
    if (seenKind < 0) {
      // A toy flying past may hide a customer for a moment.
      if (seen.present && t - seen.lastSeen > 0.15) seen.present = false;
      continue;
    }
    bool same = seen.kind == seenKind && (seen.present || t - seen.lastSeen < 0.5);
    if (!same) {
      seen = LaneSeen{};
      seen.kind = seenKind;
      seen.deadline = t + (red ? 5.0 : patienceSeconds());
      if (seenKind == Customer::kAnnoyingKid) {
        seen.deadline = 1e18;
        for (int other = 0; other < 4; ++other)
          if (other != lane && lanes_[other].present) lanes_[other].deadline = t + 300 / 60.0;
      }
    } else if (red && !seen.red) {
      seen.deadline = std::min(seen.deadline, t + 400 / 60.0);
    }
    seen.present = true;
    seen.red = red;
    seen.lastSeen = t;
  }
}

void ShopPlayer::findBrisel() {
  static const std::vector<int> shopFrames = {0, 1, 2, 3, 4, 5, 6, 14, 15, 16, 17, 18, 19, 20, 21};
  // Near where she was first: she walks at most a few pixels a frame.
  Found found;
  if (briselX_ != INT_MIN)
    found = findInRow(shot_, pictures_.brisel, shopFrames, kBriselY, std::max(-31, briselX_ - 40),
                      std::min(kScreenWidth - 1, briselX_ + 40));
  if (found.index < 0) found = findInRow(shot_, pictures_.brisel, shopFrames, kBriselY);
  if (found.index >= 0) {
    briselX_ = found.x;
    briselFrame_ = found.index;
  } else {
    briselFrame_ = -1;
  }
}

// The lane to serve next among those that pay for a toy of `toyKind` (or
// for any toy when it is -1): the one that runs out of patience first.
int ShopPlayer::mostUrgent(int toyKind) const {
  int best = -1;
  for (int lane = 0; lane < 4; ++lane) {
    const LaneSeen& seen = lanes_[lane];
    if (!seen.present) continue;
    if (toyKind >= 0 && pays(seen.kind, toyKind) <= 0) continue;
    if (best < 0 || seen.deadline < lanes_[best].deadline) best = lane;
  }
  return best;
}

// Free: walk Brisel to a toy the next customer wants, preferably one that
// every customer wants, and pick it with the button held over it.
void ShopPlayer::pickToy() {
  if (lastPrompt_ == Prompt::PickCustomer || lastPrompt_ == Prompt::Throw) committed_ = false;
  std::vector<BeltToy> toys = beltToys(shot_, pictures_);
  int bx = briselX_ == INT_MIN ? 120 : briselX_;
  int lane = mostUrgent(-1);
  const BeltToy* target = nullptr;
  if (committed_) {
    // Keep to the toy under the pointer: moving to another one with the
    // button down could pick a toy on the way.
    for (const BeltToy& toy : toys)
      if (toy.kind == targetKind_ && std::abs(toy.x - targetX_) <= 12) target = &toy;
    if (!target || now() - committedAt_ > 1.5) {
      hand_.release();
      committed_ = false;
      target = nullptr;
    }
  }
  if (!committed_) {
    double bestCost = 1e9;
    for (const BeltToy& toy : toys) {
      bool wanted = lane >= 0 ? pays(lanes_[lane].kind, toy.kind) > 0 : universal(toy.kind);
      if (!wanted) continue;
      // Frames until she is within reach: she runs at 4 pixels a frame,
      // the toy rides away at 1.
      int gap = toy.x - bx;
      double frames = gap > 0 ? std::max(0, gap - 24) / 3.0 : std::max(0, -gap - 24) / 5.0;
      if (toy.x + frames > 272) continue;
      double cost = frames + (universal(toy.kind) ? 0 : 30);
      if (cost < bestCost) {
        bestCost = cost;
        target = &toy;
      }
    }
  }
  if (!target) {
    if (hand_.down()) hand_.release();
    pause(0.01);
    return;
  }
  // The toy rides on a pixel a frame while the hand moves.
  int aimX = target->x + 19;
  if (std::abs(bx - target->x) <= 26 || committed_) {
    hand_.moveTo(aimX, 207, 12);
    if (!hand_.down()) {
      hand_.press();
      committed_ = true;
      committedAt_ = now();
    }
    targetX_ = target->x;
    targetKind_ = target->kind;
  } else {
    if (hand_.down()) hand_.release();
    // Below the belt, where the pointer covers no toy; she walks after it.
    hand_.moveTo(aimX, 236, 24);
  }
}

// Holding a toy: pick the customer who runs out of patience first among
// those who pay for it.
void ShopPlayer::pickCustomer() {
  if (lastPrompt_ != Prompt::PickCustomer) {
    ++toysPicked_;
    committed_ = false;
  }
  if (hand_.down()) hand_.release();
  // The toy she holds is over her head.
  static const std::vector<int> kinds = allOf(Toy::kKinds);
  int held = targetKind_;
  if (briselX_ != INT_MIN) {
    Found toy = findInRow(shot_, pictures_.toys, kinds, kHeldToyY, briselX_, briselX_);
    if (toy.index >= 0) held = toy.index;
  }
  int lane = held >= 0 ? mostUrgent(held) : mostUrgent(-1);
  if (lane < 0) {
    // Nobody wants it yet: wait by the counter.
    hand_.moveTo(160, 90, 24);
    pause(0.01);
    return;
  }
  hand_.moveTo(Customer::kLaneX[lane] + 16, Customer::kTop + 16);
  hand_.click();
  customerLane_ = lane;
  // The game takes the click at its next frame.
  if (waitFor([&] { return prompt() != Prompt::PickCustomer; }, 0.15) && prompt() == Prompt::Throw)
    ++customersPicked_;
}

// Whether she shows a throwing frame where she stood: the holding frame
// is a close second to the throwing ones, so the best of them must win.
bool ShopPlayer::briselThrows() const {
  static const std::vector<int> frames = {14, 15, 16, 17};
  int from = briselX_ == INT_MIN ? -31 : std::max(-31, briselX_ - 4);
  int to = briselX_ == INT_MIN ? kScreenWidth - 1 : std::min(kScreenWidth - 1, briselX_ + 4);
  return findInRow(shot_, pictures_.brisel, frames, kBriselY, from, to).index >= 15;
}

// The game waits for a swing: flick the mouse, and watch for her throw.
void ShopPlayer::swingOrWait() {
  if (hand_.down()) hand_.release();
  bool throwingFrame = briselFrame_ >= 15 && briselFrame_ <= 17;
  if (throwingFrame) {
    if (!throwing_) {
      throwing_ = true;
      ++throws_;
      earningsBefore_ = earnings_;
    }
    pause(0.01);
    return;
  }
  if (throwing_) {
    pause(0.01);
    return;
  }
  // The game puts the pointer back in the middle after every sample;
  // flick towards the side with more room.
  int x, y;
  hand_.where(x, y);
  hand_.flick(x < kScreenWidth / 2 ? 288 : -288);
  ++swings_;
  // The game samples the mouse every second frame.
  waitFor([&] { return briselThrows() || prompt() != Prompt::Throw; }, 0.1);
}

void ShopPlayer::landed() {
  throwing_ = false;
  int earnings = pictures_.earnings(shot_);
  if (earnings > earningsBefore_)
    ++sold_;
  else
    ++unwanted_;
  std::printf("%.1f s: throw %d to lane %d, earnings %d -> %d\n", now() - started_, throws_,
              customerLane_, earningsBefore_, earnings);
  std::fflush(stdout);
}
}  // namespace player
