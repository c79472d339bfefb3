#include "screens/title_sequence.h"

#include <sstream>
#include <string>

#include "audio/sound_bank.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/screen_size.h"
#include "screens/high_score_table.h"
#include "stage/pictures.h"

int titleClock = 0;
bool clickLatch = false;

const char* const kMakersNotice = "\xA9 2026 The Gizzwick Team";
const char* const kCreditedLines[6] = {
    "The Gizzwick Team",                     // created, directed and programmed
    "Pixel art drawn as text grids",         // characters and graphics
    "Scenes baked from text at build time",  // backgrounds
    "Tunes written as note scores",          // music
    "Sounds made from synthesis recipes",    // sound effects
    "Everyone who plays Gizzwick!",          // special thanks
};

namespace {

// The cycle, in frames: the four pages, then one frame of background alone.
constexpr int kPage2From = 700;
constexpr int kPage3From = 1100;
constexpr int kPage4From = 1400;
constexpr int kLastFrame = 1700;
// The background scrolls in from here, and the banner turns red.
constexpr int kBackgroundFrom = 250;
constexpr int kLogoFrom = 90;
constexpr int kLogoLands = 225;

constexpr int kBriselWinFirst = 22;
constexpr int kBriselWinLast = 26;
constexpr int kCustomerAfro = 0;
constexpr int kCustomerGolden = 2;
constexpr int kCustomerAnnoyingKid = 6;

const char kBanner[] = "Orvantis Presents";

void text(BITMAP* target, const std::string& s, int x, int y, FontColour colour) {
  bitmap_font->drawText(target, s, x, y, colour);
}

// "Click to play!" is shown for twenty frames and hidden for twenty.
bool blinkShown(int t) { return t % 40 < 20; }

// The banner as the typewriter has it at frame t: one more letter every five
// frames. A space comes out together with the letter after it, so the text
// never ends in a space.
std::string bannerAt(int t) {
  std::string banner = kBanner;
  int letters = t / 5 + 1;
  for (size_t i = 0; i < banner.size(); ++i)
    if (banner[i] != ' ' && --letters == 0) return banner.substr(0, i + 1);
  return banner;
}

// The background is solid, without the mask colour, so two plain copies
// show it: its right part at the left, then its left part after it. A masked
// draw would test every pixel for nothing, in most frames of the cycle.
void drawBackground(BITMAP* target, int t) {
  int s = t % kScreenWidth;
  blit(title_background, target, kScreenWidth - s, 0, 0, 0, s, kScreenHeight);
  blit(title_background, target, 0, 0, s, 0, kScreenWidth - s, kScreenHeight);
}

void drawBannerPage(BITMAP* target, int t) {
  if (t >= kBackgroundFrom) {
    text(target, kMakersNotice, 76, 172, Blue);
    text(target, "Published by Orvantis", 64, 180, Yellow);
    text(target, kBanner, 74, 32, Red);
  } else {
    text(target, bannerAt(t), 74, 32, White);
  }
  if (t >= kLogoLands)
    draw_sprite(target, logo, 85, 44);
  else if (t >= kLogoFrom)
    draw_sprite(target, logo, 85, 2 * t - 406);
  if (t >= kLogoLands) {
    if (t == kLogoLands) sound_bank->playScore();
    int frame = kBriselWinFirst + (t - kLogoLands) / 5;
    if (frame > kBriselWinLast) frame = kBriselWinLast;
    draw_sprite(target, sprite_bank->briselFrame(frame), 144, 188);
  }
  // Only until the logo lands; after that Brisel has the stage.
  if (t < kLogoLands && blinkShown(t)) text(target, "Click to play!", 104, 112, Red);
}

void drawHowToPlayPage(BITMAP* target, int t) {
  text(target, "Throw toys to the customers.", 48, 8, Blue);
  draw_sprite(target, sprite_bank->customerImage(kCustomerAfro), 112, 24);
  draw_sprite(target, sprite_bank->customerImage(kCustomerGolden), 176, 24);
  text(target, "Make sure you serve them quickly", 32, 64, Blue);
  text(target, "for they will get angry and leave!", 16, 72, Blue);
  text(target, "You will need to match the right", 32, 88, Red);
  text(target, "gender to the toy you pick.", 52, 96, Red);
  text(target, "Beware of the annoying kid!", 52, 112, Red);
  text(target, "He will make your clients", 44, 120, Yellow);
  text(target, "upset but he will pay double", 32, 128, Yellow);
  text(target, "for your toys!", 104, 136, Yellow);
  draw_sprite(target, sprite_bank->customerImage(kCustomerAnnoyingKid), 144, 144);
  if (blinkShown(t)) text(target, "Click to play!", 104, 196, Red);
}

void drawCreditsPage(BITMAP* target) {
  static const char* const kHeadings[6] = {
      "Created Directed and Programmed by",
      "Characters and Graphics by",
      "Backgrounds by",
      "Music by",
      "SFX by",
      "Special Thanks to",
  };
  text(target, "Controls", 8, 8, Red);
  text(target,
       "Use the mouse cursor to move\n"
       "Brisel around. Select toys and\n"
       "customers with the left mouse button.\n"
       "Throw by swinging the mouse! P Pauses.",
       16, 16, Blue);
  for (int i = 0; i < 6; ++i) {
    text(target, kHeadings[i], 8, 56 + 24 * i, Red);
    text(target, kCreditedLines[i], 16, 64 + 24 * i, Blue);
  }
  text(target, "Developed by Kestrune", 8, 200, Red);
  text(target, "Released by Orvantis", 8, 208, Blue);
  text(target, "Version Information", 8, 224, Red);
  text(target, "V1.2 VCPP Win32", 16, 232, Blue);
}

// One line per entry, two blank lines between: the rows fall 24 pixels apart.
std::string scoresText() {
  std::ostringstream out;
  for (int i = 0; i < 5; ++i) out << (i > 0 ? "\n\n\n$" : "$") << high_scores.scores[i];
  return out.str();
}

std::string namesText() {
  // Any byte without a glyph shows as a gap in its column.
  const char kGap = '\0';
  std::string names;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) names += "\n\n\n";
    for (int j = 0; j < 3; ++j) {
      char c = high_scores.names[3 * i + j];
      // A line feed read from hi.dat would push every name below it off its
      // score's row; it has no glyph, so it is a gap like the others.
      names += c == '\n' ? kGap : c;
    }
  }
  return names;
}

void drawHighScoresPage(BITMAP* target) {
  text(target, "High  Scores\n\n------------", 112, 16, Red);
  text(target, scoresText(), 88, 56, Yellow);
  text(target, namesText(), 208, 56, Yellow);
  text(target, "Bonus at $7000", 104, 200, Blue);
  text(target, "and then every $9000", 80, 208, Blue);
}

void drawFrame(BITMAP* target, int t) {
  // Black until the banner has had its moment, then the background scrolls
  // one pixel a frame to the right, wrapping every 320 frames.
  if (t >= kBackgroundFrom) drawBackground(target, t);
  if (t < kPage2From)
    drawBannerPage(target, t);
  else if (t < kPage3From)
    drawHowToPlayPage(target, t);
  else if (t < kPage4From)
    drawCreditsPage(target);
  else if (t < kLastFrame)
    drawHighScoresPage(target);
}

}  // namespace

TitleResult TitleSequence::runFrame(BITMAP* target) {
  game_mouse->pollPointer();
  // A new press, however short, asks for a game; so does the button found
  // down with no press of it taken yet. A held button asks once.
  if (game_mouse->leftPressed() || (game_mouse->leftButton() && !clickLatch)) {
    clickLatch = true;
    return TitleResult::StartGame;
  }
  if (!game_mouse->leftButton()) clickLatch = false;
  if (++titleClock > kLastFrame) titleClock = 0;
  drawFrame(target, titleClock);
  return TitleResult::Showing;
}

void restartTitle() { titleClock = 0; }

void resetTitleSequence() {
  titleClock = 0;
  clickLatch = false;
}
