// Plays the real game in its real window as a person would: it looks at the
// screen the X server shows, knows what it sees from the game's own data
// files, and works the pointer and the left button through the X test
// extension, in small moves a few milliseconds apart, as a hand on a mouse
// does. Run it in the game's run folder (for the data files) with DISPLAY
// set to the game's server.
//
//   window_player play-until-bonus SECONDS
//     Sells toys in the shop until the bonus round's card shows (exit 0);
//     exit 1 at game over or when SECONDS run out.
//   window_player catch SECONDS [FRAME.rgb]
//     Catches the falling toys of a bonus round until "Day  Complete!"
//     shows on the field (exit 0); exit 1 when SECONDS run out. Writes the
//     first frame with Brisel and three toys in the air, one of them low, to
//     FRAME.rgb (raw RGB, 640x480), when given.
//   window_player tally SECONDS
//     Reads a day's tally as it counts and the opening of the next day;
//     exit 0 once that opening shows, 1 when SECONDS run out.
//   window_player look 0
//     Prints what the screen shows now, as the commands above read it.
//
// Each command prints what it did and saw as lines of words and numbers,
// for the log and for the window test to check.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "day/customer.h"
#include "day/toy.h"
#include "gfx/bitmap_font.h"
#include "gfx/images.h"
#include "platform/platform.h"
#include "platform/screen_size.h"

namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void pause(double seconds) { usleep(static_cast<useconds_t>(seconds * 1e6)); }

// ---- What the screen shows -----------------------------------------------------

// The picture on the screen in the game's logical pixels: one of the four
// window pixels of each, as 8-bit RGB.
class Shot {
 public:
  bool grab(Display* display) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, kWindowWidth,
                              kWindowHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    int redShift = shiftOf(image->red_mask), greenShift = shiftOf(image->green_mask),
        blueShift = shiftOf(image->blue_mask);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        unsigned long p = XGetPixel(image, x * kScreenScale, y * kScreenScale);
        unsigned char* out = &rgb_[(y * kScreenWidth + x) * 3];
        out[0] = (p & image->red_mask) >> redShift;
        out[1] = (p & image->green_mask) >> greenShift;
        out[2] = (p & image->blue_mask) >> blueShift;
      }
    XDestroyImage(image);
    return true;
  }

  const unsigned char* at(int x, int y) const { return &rgb_[(y * kScreenWidth + x) * 3]; }

  // Writes the shot as the window showed it: raw 8-bit RGB, 640x480.
  bool save(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::vector<unsigned char> row(kWindowWidth * 3);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kWindowWidth; ++x) std::memcpy(&row[x * 3], at(x / kScreenScale, y), 3);
      for (int i = 0; i < kScreenScale; ++i) std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0;
  }

 private:
  static int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
  }

  std::vector<unsigned char> rgb_ = std::vector<unsigned char>(kScreenWidth * kScreenHeight * 3);
};

struct Ink {
  int dx, dy;
  int r, g, b;
};

// Whether a screen pixel shows a colour of the game's. The screen's deeper
// colours round the game's 16-bit ones a little.
bool sameColour(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// The opaque pixels of an image or a text, in a scattered order: a wrong
// placement then shows within the first few pixels compared.
struct Picture {
  std::vector<Ink> ink;
  // The box of the opaque pixels.
  int left = 0, top = 0, right = -1, bottom = -1;
};

Picture pictureOf(BITMAP* bitmap) {
  Picture picture;
  picture.left = bitmap->w;
  picture.top = bitmap->h;
  for (int y = 0; y < bitmap->h; ++y)
    for (int x = 0; x < bitmap->w; ++x) {
      int c = getpixel(bitmap, x, y);
      if (c == bitmap_mask_color(bitmap)) continue;
      picture.ink.push_back({x, y, getr16(c), getg16(c), getb16(c)});
      picture.left = std::min(picture.left, x);
      picture.top = std::min(picture.top, y);
      picture.right = std::max(picture.right, x);
      picture.bottom = std::max(picture.bottom, y);
    }
  // A fixed shuffle, so that every run compares the same way.
  unsigned seed = 12345;
  for (size_t i = picture.ink.size(); i > 1; --i) {
    seed = seed * 1103515245 + 12345;
    std::swap(picture.ink[i - 1], picture.ink[(seed >> 8) % i]);
  }
  return picture;
}

Picture loadPicture(const data_files::ImageFile& file) {
  BITMAP* bitmap = loadImage(file);
  Picture picture = pictureOf(bitmap);
  destroy_bitmap(bitmap);
  return picture;
}

Picture textPicture(const BitmapFont& font, const std::string& text, FontColour colour) {
  BITMAP* bitmap = create_bitmap(8 * static_cast<int>(text.size()), 8);
  clear_to_color(bitmap, bitmap_mask_color(bitmap));
  font.drawText(bitmap, text, 0, 0, colour);
  Picture picture = pictureOf(bitmap);
  destroy_bitmap(bitmap);
  return picture;
}

// How the picture placed at (x, y) agrees with the shot: the ink on the
// screen, and how much of it the screen does not show. Counting stops once
// more than `allowed` pixels are wrong.
struct Agreement {
  int seen = 0, wrong = 0;
};

// Pixels marked in `hidden` (logical pixels, row by row) may be covered by
// something drawn over the picture and do not count.
using Hidden = std::vector<char>;

Agreement compare(const Shot& shot, const Picture& picture, int x, int y, int allowed,
                  size_t limit = SIZE_MAX, const Hidden* hidden = nullptr) {
  Agreement a;
  limit = std::min(limit, picture.ink.size());
  for (size_t n = 0; n < limit; ++n) {
    const Ink& i = picture.ink[n];
    int sx = x + i.dx, sy = y + i.dy;
    if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) continue;
    if (hidden && (*hidden)[sy * kScreenWidth + sx]) continue;
    ++a.seen;
    if (!sameColour(shot.at(sx, sy), i.r, i.g, i.b) && ++a.wrong > allowed) break;
  }
  return a;
}

// Whether the picture shows at (x, y), but for a tenth of it (the pointer
// may cover some), with at least `leastSeen` of its pixels on the screen.
bool shows(const Shot& shot, const Picture& picture, int x, int y, int leastSeen = 1,
           const Hidden* hidden = nullptr) {
  int allowed = static_cast<int>(picture.ink.size()) / 10;
  // Most wrong placements fail within the first pixels.
  if (compare(shot, picture, x, y, 6, 16, hidden).wrong > 6) return false;
  Agreement a = compare(shot, picture, x, y, allowed, SIZE_MAX, hidden);
  return a.wrong <= allowed && a.seen >= leastSeen && a.wrong * 10 <= a.seen;
}

// ---- The game's pictures and texts ------------------------------------------------

struct Sign {
  Picture picture;
  int x, y;
  bool on(const Shot& shot) const { return shows(shot, picture, x, y); }
};

struct Pictures {
  explicit Pictures(const BitmapFont& font) {
    for (const auto& file : data_files::kToyImages) toys.push_back(loadPicture(file));
    for (const auto& file : data_files::kCustomerImages) customers.push_back(loadPicture(file));
    for (const auto& file : data_files::kBriselFrames) brisel.push_back(loadPicture(file));
    life = loadPicture(data_files::kLifeIcon);
    fail = loadPicture(data_files::kFailIcon);
    BITMAP* bitmap = loadImage(data_files::kFieldBackground);
    field.resize(kScreenWidth * kScreenHeight * 3);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        int c = getpixel(bitmap, x, y);
        int* out = &field[(y * kScreenWidth + x) * 3];
        out[0] = getr16(c), out[1] = getg16(c), out[2] = getb16(c);
      }
    destroy_bitmap(bitmap);
    auto sign = [&](const char* text, int x, int y, FontColour colour) {
      return Sign{textPicture(font, text, colour), x, y};
    };
    pickToy = sign("Pick a Toy", 120, 104, White);
    pickCustomer = sign("Pick a Customer", 100, 104, White);
    throwIt = sign("Throw with the mouse!!", 72, 104, White);
    ready = sign("Ready!", 136, 112, Yellow);
    gameOver = sign("Game  Over", 120, 112, Yellow);
    bonusCard = sign("Bonus Round!", 112, 112, Yellow);
    catchTheToys = sign("Catch the Toys!", 100, 232, Yellow);
    dayComplete = sign("Day  Complete!", 104, 112, Blue);
    perfect = sign("Perfect  $2000", 104, 120, Blue);
    bonusCount = sign("Bonus x ", 120, 128, Yellow);
    salesCount = sign("Sales x ", 120, 128, Yellow);
    earningsLine = sign("Earnings $", 96, 136, White);
    dollar = sign("$", 0, 8, White);
    for (FontColour colour : {White, Red, Blue, Yellow}) {
      for (int d = 0; d < 10; ++d) digits[colour][d] = textPicture(font, std::to_string(d), colour);
      // The face of a glyph is its commonest colour; the rest is its shadow.
      const std::vector<Ink>& ink = digits[colour][8].ink;
      faces[colour] = *std::max_element(ink.begin(), ink.end(), [&](const Ink& a, const Ink& b) {
        auto count = [&](const Ink& c) {
          return std::count_if(ink.begin(), ink.end(), [&](const Ink& o) {
            return o.r == c.r && o.g == c.g && o.b == c.b;
          });
        };
        return count(a) < count(b);
      });
    }
  }

  // Whether the field's picture shows around the middle of the screen,
  // where only texts may cover it.
  bool fieldShown(const Shot& shot) const {
    int agree = 0, all = 0;
    for (int y = 20; y < 110; y += 3)
      for (int x = 1; x < kScreenWidth; x += 3) {
        const int* c = &field[(y * kScreenWidth + x) * 3];
        agree += sameColour(shot.at(x, y), c[0], c[1], c[2]);
        ++all;
      }
    return agree * 10 >= all * 8;
  }
  bool differsFromField(const Shot& shot, int x, int y) const {
    const int* c = &field[(y * kScreenWidth + x) * 3];
    const unsigned char* p = shot.at(x, y);
    return std::abs(p[0] - c[0]) > 12 || std::abs(p[1] - c[1]) > 12 || std::abs(p[2] - c[2]) > 12;
  }

  // The number written in the game's font from (x, y) on, or -1.
  int number(const Shot& shot, int x, int y, FontColour colour) const {
    int value = -1;
    for (int cell = 0; cell < 10; ++cell, x += 8) {
      int digit = digitAt(shot, x, y, colour);
      if (digit < 0) break;
      value = (value < 0 ? 0 : value * 10) + digit;
    }
    return value;
  }
  // The first number in the cells from x0 to x1 on row y, or -1.
  int numberIn(const Shot& shot, int x0, int x1, int y, FontColour colour) const {
    for (int x = x0; x <= x1; x += 8)
      if (digitAt(shot, x, y, colour) >= 0) return number(shot, x, y, colour);
    return -1;
  }
  // The digit whose glyph fills the cell at (x, y): its ink, face and drop
  // shadow, shows, and the rest of the cell is not of its face's colour, but
  // for one pixel.
  int digitAt(const Shot& shot, int x, int y, FontColour colour) const {
    if (x < 0 || x + 8 > kScreenWidth || y < 0 || y + 8 > kScreenHeight) return -1;
    for (int d = 0; d < 10; ++d) {
      const Picture& glyph = digits[colour][d];
      const Ink* inked[8][8] = {};
      for (const Ink& i : glyph.ink) inked[i.dy][i.dx] = &i;
      const Ink& face = faces[colour];
      int wrong = 0;
      for (int v = 0; v < 8 && wrong <= 1; ++v)
        for (int u = 0; u < 8; ++u) {
          const unsigned char* p = shot.at(x + u, y + v);
          const Ink* i = inked[v][u];
          wrong += i ? !sameColour(p, i->r, i->g, i->b) : sameColour(p, face.r, face.g, face.b);
        }
      if (wrong <= 1) return d;
    }
    return -1;
  }

  // The earnings in the heads-up display, or -1.
  int earnings(const Shot& shot) const { return dollar.on(shot) ? number(shot, 8, 8, White) : -1; }
  // Icons of a row drawn 8 apart from (x, y), at most five.
  int icons(const Shot& shot, const Picture& icon, int x, int y) const {
    int n = 0;
    while (n < 5 && shows(shot, icon, x + 8 * n, y)) ++n;
    return n;
  }
  // The day on an opening or a card ("Day" and its number at (128, 120)).
  int day(const Shot& shot) const { return numberIn(shot, 152, 184, 120, Red); }

  std::vector<Picture> toys, customers, brisel;
  Picture life, fail;
  std::vector<int> field;
  Sign pickToy, pickCustomer, throwIt, ready, gameOver, bonusCard, catchTheToys, dayComplete,
      perfect, bonusCount, salesCount, earningsLine, dollar;
  Picture digits[4][10];
  Ink faces[4];
};

// Rows where the game draws Brisel (in the shop and on the field), the toys
// on the belt, and a toy she holds over her head.
constexpr int kBriselY = 160;
constexpr int kBeltY = 192;
constexpr int kHeldToyY = kBriselY - Toy::kSize;

// The numbers 0 .. n-1: every picture of a set.
std::vector<int> allOf(int n) {
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i;
  return all;
}

// Which of some pictures shows where: its index, or -1, and its x.
struct Found {
  int index = -1, x = 0;
};

// Where one of the pictures `which` shows in row y, from x `from` to `to`.
// Frames of one figure differ in few pixels, toys look alike in places, and
// a picture a pixel or two off its place may still pass: of all that show,
// the one that agrees best wins.
Found findInRow(const Shot& shot, const std::vector<Picture>& pictures,
                const std::vector<int>& which, int y, int from = -31, int to = kScreenWidth - 1) {
  Found best;
  double bestWrong = 1;
  for (int x = from; x <= to; ++x)
    for (int i : which) {
      if (!shows(shot, pictures[i], x, y, 120)) continue;
      Agreement a = compare(shot, pictures[i], x, y, INT_MAX);
      double wrong = double(a.wrong) / a.seen;
      if (best.index < 0 || wrong < bestWrong) {
        best = {i, x};
        bestWrong = wrong;
      }
    }
  return best;
}

struct BeltToy {
  int x, kind;
};

// The toys on the belt, left to right.
std::vector<BeltToy> beltToys(const Shot& shot, const Pictures& pictures) {
  static const std::vector<int> kinds = allOf(Toy::kKinds);
  std::vector<BeltToy> toys;
  for (int x = -24; x < kScreenWidth - 8; ++x) {
    Found toy = findInRow(shot, pictures.toys, kinds, kBeltY, x, x);
    if (toy.index < 0) continue;
    toy = findInRow(shot, pictures.toys, kinds, kBeltY, x, x + 3);
    toys.push_back({toy.x, toy.index});
    // Toys ride 40 pixels apart and never overlap.
    x = toy.x + 31;
  }
  return toys;
}

// The customer image at a lane, or -1.
int customerAt(const Shot& shot, const Pictures& pictures, int lane) {
  static const std::vector<int> images = allOf(data_files::kCustomerImages.size());
  const int x = Customer::kLaneX[lane];
  return findInRow(shot, pictures.customers, images, Customer::kTop, x, x).index;
}

// ---- The hand on the mouse ----------------------------------------------------------

class Hand {
 public:
  explicit Hand(Display* display) : display_(display) {}

  // Where the pointer is, in logical pixels.
  void where(int& x, int& y) const {
    Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned mask;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX,
                  &winY, &mask);
    x = rootX / kScreenScale;
    y = rootY / kScreenScale;
  }

  // Moves the pointer towards logical (x, y) in steps of at most 8 window
  // pixels, 2 ms apart, at most `maxSteps` of them.
  void moveTo(int x, int y, int maxSteps = 1000) {
    x = std::clamp(x, 0, kScreenWidth - 1);
    y = std::clamp(y, 0, kScreenHeight - 1);
    Window root, child;
    int fromX = 0, fromY = 0, winX, winY;
    unsigned mask;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &fromX, &fromY, &winX,
                  &winY, &mask);
    const int toX = x * kScreenScale + 1, toY = y * kScreenScale + 1;
    int steps = (std::max(std::abs(toX - fromX), std::abs(toY - fromY)) + 7) / 8;
    int taken = std::min(steps, maxSteps);
    for (int i = 1; i <= taken; ++i) {
      XTestFakeMotionEvent(display_, -1, fromX + (toX - fromX) * i / steps,
                           fromY + (toY - fromY) * i / steps, CurrentTime);
      XFlush(display_);
      pause(0.002);
    }
  }

  void press() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
    down_ = true;
  }
  void release() {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    down_ = false;
  }
  bool down() const { return down_; }

  // A click held for a few frames of the game.
  void click() {
    press();
    pause(0.05);
    release();
  }

  // A flick of the mouse: `dx` window pixels sideways in 24 small moves
  // within a few milliseconds, as a quick hand sends them.
  void flick(int dx) {
    for (int i = 0; i < 24; ++i) {
      XTestFakeRelativeMotionEvent(display_, dx / 24, 0, CurrentTime);
      XFlush(display_);
      usleep(250);
    }
  }

 private:
  Display* display_;
  bool down_ = false;
};

// ---- The shop ---------------------------------------------------------------------------

enum class Prompt { Unknown, PickToy, PickCustomer, Throw };

bool universal(int kind) { return toyPrice(kind, false) > 0 && toyPrice(kind, true) > 0; }

// What a customer of `kind` pays for a toy of `toyKind`, the kid twice the
// boys' price.
int pays(int kind, int toyKind) {
  int price = toyPrice(toyKind, Customer::isGirlKind(kind));
  return kind == Customer::kAnnoyingKid ? 2 * price : price;
}

struct LaneSeen {
  bool present = false;
  int kind = -1;
  bool red = false;
  // When the customer will run out of patience, as far as can be told.
  double deadline = 0;
  double lastSeen = 0;
};

class ShopPlayer {
 public:
  ShopPlayer(Display* display, const Pictures& pictures)
      : display_(display), pictures_(pictures), hand_(display) {}

  // Plays until the bonus card shows; false at game over or timeout.
  bool playUntilBonus(double seconds) {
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

 private:
  void report(bool reachedBonus) const {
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

  Prompt prompt() const {
    if (pictures_.pickToy.on(shot_)) return Prompt::PickToy;
    if (pictures_.pickCustomer.on(shot_)) return Prompt::PickCustomer;
    if (pictures_.throwIt.on(shot_)) return Prompt::Throw;
    return Prompt::Unknown;
  }

  void step() {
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
  void readRecord() {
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

  double patienceSeconds() const {
    int day = std::max(day_, 1);
    return patienceForDay(day) / 60.0;
  }

  // The customers at the counter, and when each will run out of patience:
  // the day's patience from when it came, 400 frames from when it turned
  // red, 300 from when the annoying kid came.
  void readLanes(double t) {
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

  void findBrisel() {
    static const std::vector<int> shopFrames = {0,  1,  2,  3,  4,  5,  6, 14,
                                                15, 16, 17, 18, 19, 20, 21};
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
  int mostUrgent(int toyKind) const {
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
  void pickToy() {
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
  void pickCustomer() {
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
    if (waitFor([&] { return prompt() != Prompt::PickCustomer; }, 0.15) &&
        prompt() == Prompt::Throw)
      ++customersPicked_;
  }

  // Takes shots until `seen` holds, for at most `seconds`.
  template <typename Seen>
  bool waitFor(Seen seen, double seconds) {
    const double end = now() + seconds;
    do {
      pause(0.005);
      if (!shot_.grab(display_)) return false;
      if (seen()) return true;
    } while (now() < end);
    return false;
  }

  // Whether she shows a throwing frame where she stood: the holding frame
  // is a close second to the throwing ones, so the best of them must win.
  bool briselThrows() const {
    static const std::vector<int> frames = {14, 15, 16, 17};
    int from = briselX_ == INT_MIN ? -31 : std::max(-31, briselX_ - 4);
    int to = briselX_ == INT_MIN ? kScreenWidth - 1 : std::min(kScreenWidth - 1, briselX_ + 4);
    return findInRow(shot_, pictures_.brisel, frames, kBriselY, from, to).index >= 15;
  }

  // The game waits for a swing: flick the mouse, and watch for her throw.
  void swingOrWait() {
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

  void landed() {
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

  Display* display_;
  const Pictures& pictures_;
  Hand hand_;
  Shot shot_;
  double started_ = now();
  LaneSeen lanes_[4];
  int briselX_ = INT_MIN, briselFrame_ = -1;
  Prompt lastPrompt_ = Prompt::Unknown;
  bool committed_ = false;
  double committedAt_ = 0;
  int targetX_ = 0, targetKind_ = -1;
  int customerLane_ = -1;
  bool throwing_ = false;
  int earnings_ = 0, earningsBefore_ = 0;
  int misses_ = -1, spareLives_ = -1, lastMisses_ = -1, lastSpare_ = -1;
  int day_ = 0;
  bool gameOver_ = false;
  int cardEarnings_ = -1, cardDay_ = -1;
  int throws_ = 0, sold_ = 0, unwanted_ = 0, swings_ = 0, toysPicked_ = 0, customersPicked_ = 0;
  int missesSeen_ = 0, livesLost_ = 0, daysSeen_ = 0, shots_ = 0;
};

// ---- The bonus round --------------------------------------------------------------------

// The fewest pixels of a toy that must show for it to count as seen: a toy
// behind others may show little more than its ears.
constexpr int kLeastSeen = 16;

// The rows in which toys fall, below the heads-up display and down to
// Brisel's feet: a falling toy is drawn over her.
constexpr int kFieldTop = 16, kFieldBottom = 192;

struct Falling {
  int x, y, kind;
};

struct Tracked {
  int x, y, kind;
  // Where Brisel stood when it was last seen, and when that was.
  int briselX;
  double seenAt;
  bool seen;
};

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

class Catcher {
 public:
  Catcher(Display* display, const Pictures& pictures)
      : display_(display), pictures_(pictures), hand_(display) {}

  // Whether a frame shows the round well: three toys or more wholly in the
  // air below the heads-up display, one of them in its lower half.
  static bool showsTheRound(const std::vector<Falling>& toys) {
    int inView = 0;
    bool low = false;
    for (const Falling& toy : toys)
      if (toy.y >= kFieldTop) {
        ++inView;
        low = low || toy.y >= kGround / 2;
      }
    return inView >= 3 && low;
  }

  // Plays the round; the first frame that shows her and the round well is
  // written to `framePath` unless it is empty.
  bool play(double seconds, const std::string& framePath) {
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

 private:
  void findBrisel() {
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
  std::vector<Falling> fallingToys() const {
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
  void identify(int left, int right, int top, int bottom, std::vector<Falling>& toys,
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
            for (int dx = -1; dx <= 1; ++dx)
              consider(kind, x0 + dx, ys[i] + dy, hidden, candidates);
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

  struct Candidate {
    Falling toy;
    double wrong;
  };

  // A toy of `kind` at (x, y) is a candidate when what is not hidden of it
  // shows.
  void consider(int kind, int x, int y, const Hidden& hidden,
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
  int take(std::vector<Candidate>& candidates, std::vector<Falling>& toys, Hidden& hidden) const {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.wrong < b.wrong; });
    int taken = 0;
    for (const Candidate& c : candidates) {
      const Picture& toy = pictures_.toys[c.toy.kind];
      bool known = false;
      for (const Falling& f : toys)
        known = known || (f.kind == c.toy.kind && std::abs(f.x - c.toy.x) < 3 &&
                          std::abs(f.y - c.toy.y) < 3);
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

  bool inTheNet(int briselX, int toyX) const {
    return briselX + Toy::kSize >= toyX && briselX < toyX + Toy::kSize;
  }

  // Keeps each toy from shot to shot: a toy falls straight down, and keeps
  // its kind, which tells it from another that started a pixel or two
  // away. A toy gone is caught when it went while over her net, lost when
  // it went at the ground beside her.
  void follow(const std::vector<Falling>& toys, double t, bool roundOver = false) {
    for (Tracked& tracked : tracked_) tracked.seen = false;
    for (const Falling& toy : toys) {
      Tracked* match = nullptr;
      for (Tracked& k : tracked_) {
        double expected = k.y + kFallPerSecond * (t - k.seenAt);
        if (!k.seen && k.kind == toy.kind && std::abs(k.x - toy.x) <= 2 && toy.y >= k.y - 2 &&
            toy.y <= expected + 20 &&
            (!match || std::abs(toy.y - k.y) < std::abs(toy.y - match->y)))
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
  bool caughtBetween(const Tracked& toy, double t) const {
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
  void aim(const std::vector<Falling>& toys) {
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

  Display* display_;
  const Pictures& pictures_;
  Hand hand_;
  Shot shot_;
  double started_ = now();
  int briselX_ = INT_MIN, briselFrame_ = -1;
  std::vector<Tracked> tracked_;
  int caught_ = 0, lost_ = 0, unclear_ = 0, shots_ = 0;
  bool frameSaved_ = false;
};

// ---- The tally ----------------------------------------------------------------------------

// Prints each count the tally shows with the earnings beside it, then the
// next day's opening: its day and its earnings.
bool readTally(Display* display, const Pictures& pictures, double seconds) {
  const double end = now() + seconds;
  Shot shot;
  bool complete = false;
  int lastCount = -2, lastEarnings = -2;
  while (now() < end) {
    if (!shot.grab(display)) break;
    if (pictures.dayComplete.on(shot)) {
      if (!complete) {
        complete = true;
        std::printf("complete on the %s\n", pictures.fieldShown(shot) ? "field" : "shop");
        std::fflush(stdout);
      }
      bool bonus = pictures.bonusCount.on(shot);
      bool perfect = pictures.perfect.on(shot);
      int count =
          bonus || pictures.salesCount.on(shot) ? pictures.number(shot, 184, 128, Yellow) : -1;
      int earnings = pictures.earningsLine.on(shot) ? pictures.number(shot, 176, 136, White) : -1;
      if (count != lastCount || earnings != lastEarnings) {
        if (count >= 0 && earnings >= 0)
          std::printf("%s %d earnings %d\n", bonus ? "bonus" : "sales", count, earnings);
        else if (perfect)
          std::printf("perfect\n");
        std::fflush(stdout);
        lastCount = count;
        lastEarnings = earnings;
      }
    } else if (complete && pictures.ready.on(shot)) {
      std::printf("ready day %d earnings %d\n", pictures.day(shot), pictures.earnings(shot));
      return true;
    }
    pause(0.005);
  }
  std::printf("tally: timed out\n");
  return false;
}

// Prints what the screen shows now, as the commands read it.
void look(Display* display, const Pictures& pictures) {
  Shot shot;
  if (!shot.grab(display)) return;
  std::printf("earnings %d misses %d spare lives %d day %d\n", pictures.earnings(shot),
              pictures.icons(shot, pictures.fail, 40, 16),
              pictures.icons(shot, pictures.life, 72, 0), pictures.day(shot));
  const Sign* signs[] = {&pictures.pickToy,      &pictures.pickCustomer, &pictures.throwIt,
                         &pictures.ready,        &pictures.gameOver,     &pictures.bonusCard,
                         &pictures.catchTheToys, &pictures.dayComplete,  &pictures.perfect};
  const char* names[] = {"pick-toy",   "pick-customer", "throw",    "ready",  "game-over",
                         "bonus-card", "catch",         "complete", "perfect"};
  for (int i = 0; i < 9; ++i)
    if (signs[i]->on(shot)) std::printf("shows %s\n", names[i]);
  std::printf("field %d\n", pictures.fieldShown(shot));
  for (int lane = 0; lane < 4; ++lane)
    if (int image = customerAt(shot, pictures, lane); image >= 0)
      std::printf("lane %d image %d\n", lane, image);
  for (const BeltToy& toy : beltToys(shot, pictures))
    std::printf("belt x %d kind %d\n", toy.x, toy.kind);
  Found brisel =
      findInRow(shot, pictures.brisel, allOf(data_files::kBriselFrames.size()), kBriselY);
  std::printf("brisel frame %d x %d\n", brisel.index, brisel.x);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr,
                 "usage: window_player play-until-bonus|tally|look SECONDS\n"
                 "       window_player catch SECONDS [FRAME.rgb]\n");
    return 2;
  }
  std::string command = argv[1];
  double seconds = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_player: cannot open the display\n");
    return 2;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "window_player: the X server has no test extension\n");
    return 2;
  }
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  int result = 2;
  try {
    BitmapFont font;
    Pictures pictures(font);
    if (command == "play-until-bonus") {
      ShopPlayer player(display, pictures);
      result = player.playUntilBonus(seconds) ? 0 : 1;
    } else if (command == "catch") {
      Catcher catcher(display, pictures);
      result = catcher.play(seconds, argc > 3 ? argv[3] : "") ? 0 : 1;
    } else if (command == "look") {
      look(display, pictures);
      result = 0;
    } else if (command == "tally") {
      result = readTally(display, pictures, seconds) ? 0 : 1;
    } else {
      std::fprintf(stderr, "window_player: unknown command %s\n", command.c_str());
    }
  } catch (const std::string& message) {
    std::fprintf(stderr, "window_player: %s\n", message.c_str());
  }
  std::fflush(stdout);
  platform::exitLibrary();
  XCloseDisplay(display);
  return result;
}
