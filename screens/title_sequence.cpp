#include "screens/title_sequence.h"

#include <sstream>
#include <string>

#include "platform/screen_size.h"
#include "scores/high_score_table.h"
#include "stage/world.h"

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
constexpr int kLastFrame = TitleSequence::kLastFrame;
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

// What a page draws with: the world's pictures and font, into its back
// buffer.
struct Page {
  World& world;
  BITMAP* target;
  void text(const std::string& s, int x, int y, FontColour colour) const {
    world.font.drawText(target, s, x, y, colour);
  }
  void sprite(BITMAP* image, int x, int y) const { draw_sprite(target, image, x, y); }
};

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
void drawBackground(const Page& page, int t) {
  BITMAP* background = page.world.pictures.titleBackground();
  int s = t % kScreenWidth;
  blit(background, page.target, kScreenWidth - s, 0, 0, 0, s, kScreenHeight);
  blit(background, page.target, 0, 0, s, 0, kScreenWidth - s, kScreenHeight);
}

void drawBannerPage(const Page& page, int t) {
  BITMAP* logo = page.world.pictures.logo();
  if (t >= kBackgroundFrom) {
    page.text(kMakersNotice, 76, 172, Blue);
    page.text("Published by Orvantis", 64, 180, Yellow);
    page.text(kBanner, 74, 32, Red);
  } else {
    page.text(bannerAt(t), 74, 32, White);
  }
  if (t >= kLogoLands)
    page.sprite(logo, 85, 44);
  else if (t >= kLogoFrom)
    page.sprite(logo, 85, 2 * t - 406);
  if (t >= kLogoLands) {
    if (t == kLogoLands) page.world.sounds.playScore();
    int frame = kBriselWinFirst + (t - kLogoLands) / 5;
    if (frame > kBriselWinLast) frame = kBriselWinLast;
    page.sprite(page.world.sprites.briselFrame(frame), 144, 188);
  }
  // Only until the logo lands; after that Brisel has the stage.
  if (t < kLogoLands && blinkShown(t)) page.text("Click to play!", 104, 112, Red);
}

void drawHowToPlayPage(const Page& page, int t) {
  const SpriteBank& sprites = page.world.sprites;
  page.text("Throw toys to the customers.", 48, 8, Blue);
  page.sprite(sprites.customerImage(kCustomerAfro), 112, 24);
  page.sprite(sprites.customerImage(kCustomerGolden), 176, 24);
  page.text("Make sure you serve them quickly", 32, 64, Blue);
  page.text("for they will get angry and leave!", 16, 72, Blue);
  page.text("You will need to match the right", 32, 88, Red);
  page.text("gender to the toy you pick.", 52, 96, Red);
  page.text("Beware of the annoying kid!", 52, 112, Red);
  page.text("He will make your clients", 44, 120, Yellow);
  page.text("upset but he will pay double", 32, 128, Yellow);
  page.text("for your toys!", 104, 136, Yellow);
  page.sprite(sprites.customerImage(kCustomerAnnoyingKid), 144, 144);
  if (blinkShown(t)) page.text("Click to play!", 104, 196, Red);
}

void drawCreditsPage(const Page& page) {
  static const char* const kHeadings[6] = {
      "Created Directed and Programmed by",
      "Characters and Graphics by",
      "Backgrounds by",
      "Music by",
      "SFX by",
      "Special Thanks to",
  };
  page.text("Controls", 8, 8, Red);
  page.text(
      "Use the mouse cursor to move\n"
      "Brisel around. Select toys and\n"
      "customers with the left mouse button.\n"
      "Throw by swinging the mouse! P Pauses.",
      16, 16, Blue);
  for (int i = 0; i < 6; ++i) {
    page.text(kHeadings[i], 8, 56 + 24 * i, Red);
    page.text(kCreditedLines[i], 16, 64 + 24 * i, Blue);
  }
  page.text("Developed by Kestrune", 8, 200, Red);
  page.text("Released by Orvantis", 8, 208, Blue);
  page.text("Version Information", 8, 224, Red);
  page.text("V1.2 VCPP Win32", 16, 232, Blue);
}

// One line per entry, two blank lines between: the rows fall 24 pixels apart.
std::string scoresText(const HighScoreTable& table) {
  std::ostringstream out;
  for (int i = 0; i < 5; ++i) out << (i > 0 ? "\n\n\n$" : "$") << table.scores[i];
  return out.str();
}

std::string namesText(const HighScoreTable& table) {
  // Any byte without a glyph shows as a gap in its column.
  const char kGap = '\0';
  std::string names;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) names += "\n\n\n";
    for (int j = 0; j < 3; ++j) {
      char c = table.names[3 * i + j];
      // A line feed read from hi.dat would push every name below it off its
      // score's row; it has no glyph, so it is a gap like the others.
      names += c == '\n' ? kGap : c;
    }
  }
  return names;
}

void drawHighScoresPage(const Page& page, const HighScoreTable& table) {
  page.text("High  Scores\n\n------------", 112, 16, Red);
  page.text(scoresText(table), 88, 56, Yellow);
  page.text(namesText(table), 208, 56, Yellow);
  page.text("Bonus at $7000", 104, 200, Blue);
  page.text("and then every $9000", 80, 208, Blue);
}

void drawFrame(const Page& page, const HighScoreTable& table, int t) {
  // Black until the banner has had its moment, then the background scrolls
  // one pixel a frame to the right, wrapping every 320 frames.
  if (t >= kBackgroundFrom) drawBackground(page, t);
  if (t < kPage2From)
    drawBannerPage(page, t);
  else if (t < kPage3From)
    drawHowToPlayPage(page, t);
  else if (t < kPage4From)
    drawCreditsPage(page);
  else if (t < kLastFrame)
    drawHighScoresPage(page, table);
}

}  // namespace

TitleResult TitleSequence::runFrame(World& world, const HighScoreTable& table) {
  world.mouse.pollPointer();
  if (world.mouse.takeClick()) return TitleResult::StartGame;
  if (++clock_ > kLastFrame) clock_ = 0;
  drawFrame(Page{world, world.canvas.backBuffer()}, table, clock_);
  return TitleResult::Showing;
}
