#include "tests/window/player/catcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "day/toy.h"

namespace player {

namespace {

// The fewest pixels of a toy that must show for it to count as seen: a toy
// behind others may show little more than its ears.
constexpr int kLeastSeen = 16;

// The rows in which toys fall, below the heads-up display and down to
// Brisel's feet: a falling toy is drawn over her.
constexpr int kFieldTop = 16, kFieldBottom = 192;

// Toys fall 2 pixels a frame, 60 frames a second.
constexpr int kFallPerFrame = 2;
constexpr double kFallPerSecond = 60 * kFallPerFrame;
// A toy can be caught from y 130 on, so it is last drawn uncaught at 128
// at the latest; at 160 it is on the ground.
constexpr int kCatchFrom = 130;
constexpr int kLastDrawnUncaught = kCatchFrom - kFallPerFrame;
constexpr int kGround = kBriselY;
// Brisel walks 2 pixels a frame after the pointer (and runs 4 when it is
// far).
constexpr int kWalkPerFrame = 2;

}  // namespace

bool Catcher::showsTheRound(const std::vector<Falling>& toys) {
  int inView = 0;
  bool low = false;
  for (const Falling& toy : toys)
    if (toy.y >= kFieldTop) {
      ++inView;
      low = low || toy.y >= kGround / 2;
    }
  return inView >= 3 && low;
}

bool Catcher::play(double seconds, const std::string& framePath) {
  const double end = now() + seconds;
  bool over = false;
  int earnings = -1;
  while (now() < end) {
    if (!shot_.grab(display_)) break;
    ++shots_;
    if (pictures_.dayComplete.on(shot_) && pictures_.fieldShown(shot_)) {
      over = true;
      break;
    }
    // The card shows the same line on black.
    if (!pictures_.catchTheToys.on(shot_) || !pictures_.fieldShown(shot_)) {
      pause(0.01);
      continue;
    }
    int e = pictures_.earnings(shot_);
    if (e >= 0) earnings = e;
    findBrisel();
    std::vector<Falling> toys = fallingToys();
    if (!framePath.empty() && !frameSaved_ && briselX_ != INT_MIN && showsTheRound(toys))
      frameSaved_ = shot_.save(framePath);
    follow(toys, now());
    aim(toys);
  }
  // The last toy went as the round ended, one way or the other.
  follow({}, now(), true);
  std::printf("bonus: %s after %.0f s\n", over ? "day complete" : "timed out", now() - started_);
  std::printf("caught %d lost %d unclear %d shots %d\n", caught_, lost_, unclear_, shots_);
  std::printf("round earnings %d\n", earnings);
  return over;
}

void Catcher::findBrisel() {
  static const std::vector<int> netFrames = {7, 8, 9, 10, 11, 12, 13};
  Found found;
  if (briselX_ != INT_MIN)
    found = findInRow(shot_, pictures_.brisel, netFrames, kBriselY, std::max(-31, briselX_ - 24),
                      std::min(kScreenWidth - 1, briselX_ + 24));
  if (found.index < 0) found = findInRow(shot_, pictures_.brisel, netFrames, kBriselY);
  if (found.index >= 0) {
    briselX_ = found.x;
    briselFrame_ = found.index;
  }
}

// The toys in the air: whatever differs from the field between the
// heads-up display and Brisel's row, told apart by the toys' pictures.
std::vector<Falling> Catcher::fallingToys() const {
  std::vector<char> mask(kScreenWidth * (kFieldBottom - kFieldTop), 0);
  for (int y = kFieldTop; y < kFieldBottom; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      mask[(y - kFieldTop) * kScreenWidth + x] = pictures_.differsFromField(shot_, x, y);
  // Brisel is no toy. A toy over her is in her net already, so she
  // shows whole.
  if (briselFrame_ >= 0)
    for (const Ink& ink : pictures_.brisel[briselFrame_].ink) {
      int x = briselX_ + ink.dx, y = kGround + ink.dy;
      if (x >= 0 && x < kScreenWidth && y < kFieldBottom)
        mask[(y - kFieldTop) * kScreenWidth + x] = 0;
    }
  std::vector<Falling> toys;
  // The pixels of the toys found so far: a toy behind one of them shows
  // only in part.
  Hidden hidden(kScreenWidth * kScreenHeight, 0);
  std::vector<int> stack, patch;
  for (int start = 0; start < static_cast<int>(mask.size()); ++start) {
    if (mask[start] != 1) continue;
    patch.clear();
    stack.push_back(start);
    mask[start] = 2;
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      patch.push_back(at);
      int x = at % kScreenWidth, y = at / kScreenWidth + kFieldTop;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || nx >= kScreenWidth || ny < kFieldTop || ny >= kFieldBottom) continue;
          int n = (ny - kFieldTop) * kScreenWidth + nx;
          if (mask[n] == 1) {
            mask[n] = 2;
            stack.push_back(n);
          }
        }
    }
    // Toys that overlap make one patch: what the toys found in it do not
    // cover is looked at again, for a toy behind them.
    for (int pass = 0; pass < 3 && patch.size() >= kLeastSeen; ++pass) {
      int left = kScreenWidth, right = -1, top = kFieldBottom, bottom = -1;
      for (int at : patch) {
        int x = at % kScreenWidth, y = at / kScreenWidth + kFieldTop;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
      size_t known = toys.size();
      identify(left, right, top, bottom, toys, hidden);
      if (toys.size() == known) break;
      patch.erase(std::remove_if(patch.begin(), patch.end(),
                                 [&](int at) {
                                   int x = at % kScreenWidth, y = at / kScreenWidth + kFieldTop;
                                   return hidden[y * kScreenWidth + x] != 0;
                                 }),
                  patch.end());
      if (patch.size() < kLeastSeen) break;
    }
  }
  return toys;
}

// The toys whose pictures show with an edge on the edges of a patch that
// differs from the field: a patch is one toy, or toys that overlap, or a
// piece of a toy whose own pixels match the sky.
void Catcher::identify(int left, int right, int top, int bottom, std::vector<Falling>& toys,
                       Hidden& hidden) const {
  std::vector<Candidate> candidates;
  for (int kind = 0; kind < Toy::kKinds; ++kind) {
    const Picture& toy = pictures_.toys[kind];
    const int xs[2] = {left - toy.left, right - toy.right};
    // The bottom edge, unless Brisel's row cuts it; the top edge, unless
    // the heads-up display's rows cut it.
    int ys[2], ny = 0;
    if (bottom < kFieldBottom - 1) ys[ny++] = bottom - toy.bottom;
    if (top > kFieldTop) ys[ny++] = top - toy.top;
    for (int x0 : xs)
      for (int i = 0; i < ny; ++i)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) consider(kind, x0 + dx, ys[i] + dy, hidden, candidates);
  }
  if (take(candidates, toys, hidden) > 0) return;
  // Where no toy has an edge on the patch's edges (a toy hidden in part
  // behind another), every place in it is tried; toys fall from -32 two
  // pixels at a time, so only even rows.
  candidates.clear();
  for (int kind = 0; kind < Toy::kKinds; ++kind)
    for (int y = (top - Toy::kSize) & ~1; y <= bottom; y += 2)
      for (int x = left - Toy::kSize; x <= right; ++x) consider(kind, x, y, hidden, candidates);
  take(candidates, toys, hidden);
}

// A toy of `kind` at (x, y) is a candidate when what is not hidden of it
// shows.
void Catcher::consider(int kind, int x, int y, const Hidden& hidden,
                       std::vector<Candidate>& candidates) const {
  const Picture& toy = pictures_.toys[kind];
  if (!shows(shot_, toy, x, y, kLeastSeen, &hidden)) return;
  Agreement a = compare(shot_, toy, x, y, INT_MAX, SIZE_MAX, &hidden);
  candidates.push_back({{x, y, kind}, double(a.wrong) / a.seen});
}

// Takes the candidates that are toys, best first, and hides what they
// cover; returns how many. Toys look alike in places: where several fit,
// the best one is there. Another is a toy too only if what the toys taken
// so far leave of it still shows, behind them. The same toy found a pixel
// or two off is no other toy.
int Catcher::take(std::vector<Candidate>& candidates, std::vector<Falling>& toys,
                  Hidden& hidden) const {
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.wrong < b.wrong; });
  int taken = 0;
  for (const Candidate& c : candidates) {
    const Picture& toy = pictures_.toys[c.toy.kind];
    bool known = false;
    for (const Falling& f : toys)
      known = known ||
              (f.kind == c.toy.kind && std::abs(f.x - c.toy.x) < 3 && std::abs(f.y - c.toy.y) < 3);
    if (known || !shows(shot_, toy, c.toy.x, c.toy.y, kLeastSeen, &hidden)) continue;
    toys.push_back(c.toy);
    ++taken;
    for (const Ink& ink : toy.ink) {
      int x = c.toy.x + ink.dx, y = c.toy.y + ink.dy;
      if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
        hidden[y * kScreenWidth + x] = 1;
    }
  }
  return taken;
}

bool Catcher::inTheNet(int briselX, int toyX) const {
  return briselX + Toy::kSize >= toyX && briselX < toyX + Toy::kSize;
}

// Keeps each toy from shot to shot: a toy falls straight down, and keeps
// its kind, which tells it from another that started a pixel or two
// away. A toy gone is caught when it went while over her net, lost when
// it went at the ground beside her.
void Catcher::follow(const std::vector<Falling>& toys, double t, bool roundOver) {
  for (Tracked& tracked : tracked_) tracked.seen = false;
  for (const Falling& toy : toys) {
    Tracked* match = nullptr;
    for (Tracked& k : tracked_) {
      double expected = k.y + kFallPerSecond * (t - k.seenAt);
      if (!k.seen && k.kind == toy.kind && std::abs(k.x - toy.x) <= 2 && toy.y >= k.y - 2 &&
          toy.y <= expected + 20 && (!match || std::abs(toy.y - k.y) < std::abs(toy.y - match->y)))
        match = &k;
    }
    if (match) {
      *match = {toy.x, toy.y, toy.kind, briselX_, t, true};
    } else {
      tracked_.push_back({toy.x, toy.y, toy.kind, briselX_, t, true});
    }
  }
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    if (it->seen) {
      ++it;
      continue;
    }
    // Where the toy would be now, had nothing taken it.
    double expected = it->y + kFallPerSecond * (t - it->seenAt);
    // A shot may miss a toy now and then; one that should still be in
    // the air is given a while to show again.
    if (!roundOver && t - it->seenAt < (expected <= kLastDrawnUncaught ? 0.15 : 0.025)) {
      ++it;
      continue;
    }
    const char* fate = "unclear";
    if (expected <= kLastDrawnUncaught && !roundOver)
      ++unclear_;
    else if (caughtBetween(*it, t))
      ++caught_, fate = "caught";
    else
      ++lost_, fate = "lost";
    std::printf("toy at x %d %s, last seen at y %d with Brisel at x %d, now at %d\n", it->x, fate,
                it->y, it->briselX, briselX_);
    it = tracked_.erase(it);
  }
}

// Whether a toy last seen as `toy` and gone by time t went into the net.
// A toy goes only into the net or at the ground; gone well before it
// could reach the ground, it was caught. Otherwise the net must have been
// over it on a frame from y 130 to the ground, with Brisel on her way
// from where she was then to where she is now: she walks 2 pixels a
// frame, or runs 4, after the pointer, which stays with the lowest toy.
bool Catcher::caughtBetween(const Tracked& toy, double t) const {
  const double frames = (t - toy.seenAt) * 60;
  const int groundFrame = (kGround - toy.y) / kFallPerFrame;
  // A shot shows what the game drew a little before it was taken.
  if (frames < groundFrame - 2) return true;
  const int way = briselX_ - toy.briselX;
  for (int f = std::max(1, (kCatchFrom - toy.y + 1) / kFallPerFrame); f <= groundFrame; ++f) {
    int x = toy.briselX + (way < 0 ? -1 : 1) * std::min(std::abs(way), kWalkPerFrame * f);
    if (inTheNet(x, toy.x)) return true;
  }
  return false;
}

// The pointer 15 pixels right of the lowest toy she can still reach, so
// that she stands under it; small moves, so that she is never told to go
// further than it.
void Catcher::aim(const std::vector<Falling>& toys) {
  int bx = briselX_ == INT_MIN ? 120 : briselX_;
  const Falling* target = nullptr;
  for (const Falling& toy : toys) {
    int framesLeft = (kGround - toy.y) / kFallPerFrame;
    int distance = std::max(0, std::abs(bx - toy.x) - 24);
    if (distance > 4 * framesLeft) continue;
    if (!target || toy.y > target->y) target = &toy;
  }
  int x = target ? target->x + 15 : bx + 15;
  hand_.moveTo(x, 220, 8);
  pause(0.003);
}
}  // namespace player
