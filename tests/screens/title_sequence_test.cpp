// The title and attract sequence frame by frame: which page shows at each
// boundary of the cycle, the typewriter banner, the blinking prompt, the
// logo's slide, the one score sound per cycle, the high-score page with odd
// scores and names, and the click that starts a game.
#include "screens/title_sequence.h"

#include <functional>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/images.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "scores/high_score_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/screen_checks.h"

namespace {

// Runs the title sequence through GameFixture's flow, world and score table, and compares the back
// buffer pixel by pixel with pictures the tests draw themselves using the same font and sprites.
// Most tests place the title clock with showFrame, which sets the clock one frame early and runs a
// single frame so the title itself advances onto the wanted value. The drawing helpers below must
// match the title's layout exactly, so any change to where the title draws needs the same change
// here. Mouse buttons are set through the headless platform, and sounds are counted from its event
// log. kOrdinaryScores holds five scores and fifteen name bytes, three bytes per entry, which
// ordinaryScores draws as ABC to MNO.
const HighScoreTable kOrdinaryScores = {
    {9000, 7500, 5000, 2500, 100},
    {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'}};

// The title as it stands between games: the world built, the title's
// pictures loaded, no game running.
class TitleTest : public GameFixture {
 protected:
  // Every test starts from the ordinary table, with the pointer at 40,40 and no button down.
  void SetUp() override {
    GameFixture::SetUp();
    table() = kOrdinaryScores;
    headless::setMouse(40, 40);
    headless::setMouseButtons(0);
  }

  // One title frame from a black back buffer, as the main loop gives it.
  TitleResult runFrame() {
    // Clearing first leaves every pixel the title does not draw black, matching an expected
    // picture that has nothing drawn there.
    clear_bitmap(backBuffer());
    return flow().title().runFrame(world(), table());
  }
  // The frame for t, reached from the frame before it with the button up.
  void showFrame(int t) {
    // Frame 0 is reached from 1700 because the cycle wraps there, as the wrap test checks. For
    // example, showFrame(700) sets 699, runs one frame, and asserts that the clock reads 700.
    flow().title().setClock(t == 0 ? 1700 : t - 1);
    headless::setMouseButtons(0);
    runFrame();
    ASSERT_EQ(flow().title().clock(), t);
  }

  // Pixels of the back buffer that differ from `expected`, in rows y0..y1.
  int differences(BITMAP* expected, int y0 = 0, int y1 = 239) {
    // Rows default to the whole 320x240 screen; the banner tests narrow them to 32..39, the rows
    // the banner occupies.
    return ::differences(pixelsOf(backBuffer()), expected, y0, y1);
  }
  bool shows(const std::string& text, int x, int y, FontColour colour) {
    return showsTextIn(backBuffer(), text, x, y, colour);
  }
  bool imageAt(BITMAP* image, int x, int y) {
    return showsImage(pixelsOf(backBuffer()), image, x, y);
  }
  int scoreSounds() const {
    // Counts every score-sound Play event in the whole log, so callers compare counts before and
    // after a frame.
    int count = 0;
    for (const auto& e : headless::soundEvents())
      count += e.kind == headless::SoundEvent::Play && e.name == "sound/score.wav";
    return count;
  }

  void text(BITMAP* b, const std::string& s, int x, int y, FontColour c) {
    world().font.drawText(b, s, x, y, c);
  }

  // Two copies 320 pixels apart fill the screen for any scroll position; x 59 puts one copy at
  // -261 and the other at 59.
  void background(BITMAP* b, int x) {
    draw_sprite(b, world().pictures.titleBackground(), x - 320, 0);
    draw_sprite(b, world().pictures.titleBackground(), x, 0);
  }

  void howToPlayPage(BITMAP* b) {
    text(b, "Throw toys to the customers.", 48, 8, Blue);
    draw_sprite(b, world().sprites.customerImage(0), 112, 24);
    draw_sprite(b, world().sprites.customerImage(2), 176, 24);
    text(b, "Make sure you serve them quickly", 32, 64, Blue);
    text(b, "for they will get angry and leave!", 16, 72, Blue);
    text(b, "You will need to match the right", 32, 88, Red);
    text(b, "gender to the toy you pick.", 52, 96, Red);
    text(b, "Beware of the annoying kid!", 52, 112, Red);
    text(b, "He will make your clients", 44, 120, Yellow);
    text(b, "upset but he will pay double", 32, 128, Yellow);
    text(b, "for your toys!", 104, 136, Yellow);
    draw_sprite(b, world().sprites.customerImage(6), 144, 144);
  }

  // Rows step by 8, with a blank row between sections; the credited lines are the same ones
  // checked for glyphs and length further down.
  void creditsPage(BITMAP* b) {
    text(b, "Controls", 8, 8, Red);
    text(b, "Use the mouse cursor to move", 16, 16, Blue);
    text(b, "Brisel around. Select toys and", 16, 24, Blue);
    text(b, "customers with the left mouse button.", 16, 32, Blue);
    text(b, "Throw by swinging the mouse! P Pauses.", 16, 40, Blue);
    text(b, "Created Directed and Programmed by", 8, 56, Red);
    text(b, kCreditedLines[0], 16, 64, Blue);
    text(b, "Characters and Graphics by", 8, 80, Red);
    text(b, kCreditedLines[1], 16, 88, Blue);
    text(b, "Backgrounds by", 8, 104, Red);
    text(b, kCreditedLines[2], 16, 112, Blue);
    text(b, "Music by", 8, 128, Red);
    text(b, kCreditedLines[3], 16, 136, Blue);
    text(b, "SFX by", 8, 152, Red);
    text(b, kCreditedLines[4], 16, 160, Blue);
    text(b, "Special Thanks to", 8, 176, Red);
    text(b, kCreditedLines[5], 16, 184, Blue);
    text(b, "Developed by Kestrune", 8, 200, Red);
    text(b, "Released by Orvantis", 8, 208, Blue);
    text(b, "Version Information", 8, 224, Red);
    text(b, "V1.2 VCPP Win32", 16, 232, Blue);
  }

  // The high-score page around its table, for kOrdinaryScores.
  void highScoresFrame(BITMAP* b) {
    text(b, "High  Scores", 112, 16, Red);
    text(b, "------------", 112, 32, Red);
    text(b, "Bonus at $7000", 104, 200, Blue);
    text(b, "and then every $9000", 80, 208, Blue);
  }
  // Row i sits at y 56 + 24 * i, so the fifth row is at 56 + 96 = 152; scores start at x 88 and
  // names at x 208.
  void ordinaryScores(BITMAP* b) {
    const char* scores[] = {"$9000", "$7500", "$5000", "$2500", "$100"};
    const char* names[] = {"ABC", "DEF", "GHI", "JKL", "MNO"};
    for (int i = 0; i < 5; ++i) {
      text(b, scores[i], 88, 56 + 24 * i, Yellow);
      text(b, names[i], 208, 56 + 24 * i, Yellow);
    }
  }
};

// Each background offset is the clock modulo 320, for example 1099 - 3 * 320 = 139 and 1700 - 5 *
// 320 = 100; frame 0 has no background at all.
TEST_F(TitleTest, EachBoundaryOfTheCycleShowsItsPage) {
  struct Case {
    int t;
    const char* page;
    std::function<void(BITMAP*)> draw;
  } cases[] = {
      {0, "banner, first letter",
       [this](BITMAP* b) {
         text(b, "O", 74, 32, White);
         text(b, "Click to play!", 104, 112, Red);
       }},
      {699, "banner, last frame",
       [this](BITMAP* b) {
         background(b, 59);
         text(b, kMakersNotice, 76, 172, Blue);
         text(b, "Published by Orvantis", 64, 180, Yellow);
         text(b, "Orvantis Presents", 74, 32, Red);
         draw_sprite(b, world().pictures.logo(), 85, 44);
         draw_sprite(b, world().sprites.briselFrame(26), 144, 188);
       }},
      {700, "how to play, prompt hidden",
       [this](BITMAP* b) {
         background(b, 60);
         howToPlayPage(b);
       }},
      {1099, "how to play, prompt shown",
       [this](BITMAP* b) {
         background(b, 139);
         howToPlayPage(b);
         text(b, "Click to play!", 104, 196, Red);
       }},
      {1100, "credits",
       [this](BITMAP* b) {
         background(b, 140);
         creditsPage(b);
       }},
      {1399, "credits, last frame",
       [this](BITMAP* b) {
         background(b, 119);
         creditsPage(b);
       }},
      {1400, "high scores",
       [this](BITMAP* b) {
         background(b, 120);
         highScoresFrame(b);
         ordinaryScores(b);
       }},
      {1699, "high scores, last frame",
       [this](BITMAP* b) {
         background(b, 99);
         highScoresFrame(b);
         ordinaryScores(b);
       }},
      {1700, "background alone", [this](BITMAP* b) { background(b, 100); }},
  };
  // A fresh Picture per case keeps one case's drawing out of the next.
  for (const Case& c : cases) {
    showFrame(c.t);
    Picture expected;
    c.draw(expected.bitmap);
    EXPECT_EQ(differences(expected.bitmap), 0) << "t " << c.t << ": " << c.page;
  }
}

// The backgrounds are copied whole, without a mask (the title's scroll, the
// shop, the field): a pixel of the mask colour would show as magenta there,
// where a masked draw would have left it black.
TEST_F(TitleTest, NoBackgroundHoldsTheMaskColour) {
  // Only images marked as backgrounds are checked, each against its own bitmap's mask colour, and
  // each is released before the next one loads.
  for (const data_files::ImageFile& file : data_files::kImages) {
    if (file.role != data_files::ImageRole::Background) continue;
    BITMAP* image = loadImage(file);
    const int mask = bitmap_mask_color(image);
    int masked = 0;
    for (int y = 0; y < image->h; ++y)
      for (int x = 0; x < image->w; ++x) masked += getpixel(image, x, y) == mask;
    EXPECT_EQ(masked, 0) << file.path;
    releaseImage(image);
  }
}

// One frame past 1700 wraps the clock to 0 and draws only the first letter and the prompt on
// black; the frame after that moves on to 1.
TEST_F(TitleTest, AfterTheBackgroundAloneTheCycleStartsAgainInTheDark) {
  showFrame(1700);
  runFrame();
  EXPECT_EQ(flow().title().clock(), 0);
  Picture expected;
  text(expected.bitmap, "O", 74, 32, White);
  text(expected.bitmap, "Click to play!", 104, 112, Red);
  EXPECT_EQ(differences(expected.bitmap), 0);
  runFrame();
  EXPECT_EQ(flow().title().clock(), 1);
}

// The banner shows t / 5 + 1 letters, with the space arriving together with the letter after it:
// frame 35 ends the first word, frame 40 adds the space and the next letter, and frame 75
// completes all sixteen letters.
TEST_F(TitleTest, TheBannerTypesOneLetterEveryFiveFrames) {
  struct Case {
    int t;
    const char* shown;
    FontColour colour;
  } cases[] = {
      {0, "O", White},
      {4, "O", White},
      {5, "Or", White},
      {35, "Orvantis", White},
      {39, "Orvantis", White},
      {40, "Orvantis P", White},
      {74, "Orvantis Present", White},
      {75, "Orvantis Presents", White},
      {249, "Orvantis Presents", White},
      {250, "Orvantis Presents", Red},
  };
  for (const Case& c : cases) {
    showFrame(c.t);
    Picture expected;
    // From frame 250 the background also lies behind the banner rows, so it belongs in the
    // expected picture, at offset t % 320.
    if (c.t >= 250) background(expected.bitmap, c.t % 320);
    text(expected.bitmap, c.shown, 74, 32, c.colour);
    EXPECT_EQ(differences(expected.bitmap, 32, 39), 0) << "t " << c.t;
  }
}

// A space typed on a frame of its own would hold the banner still for ten
// frames; the letters must keep coming every five.
TEST_F(TitleTest, TheBannerChangesOnEveryFifthFrameAndOnNoOther) {
  Picture before;
  for (int t = 0; t < 90; ++t) {
    showFrame(t);
    // Frame 0 always counts as a change because the banner first appears there; every later frame
    // is compared with the copy of the frame before it.
    int changed = t == 0 ? 1 : differences(before.bitmap, 32, 39);
    // After frame 75 the banner is complete, and the colour change at 250 lies outside this
    // 90-frame loop.
    bool expectChange = t % 5 == 0 && t <= 75;
    EXPECT_EQ(changed != 0, expectChange) << "t " << t;
    blit(backBuffer(), before.bitmap, 0, 0, 0, 0, 320, 240);
  }
}

// The prompt shows while t % 40 < 20: at y 112 only before frame 220, so 219 shows it and 240 does
// not, and at y 196 only during 700..1099, so 1080 shows it. It never shows on the credits or the
// high scores.
TEST_F(TitleTest, ClickToPlayBlinksOnlyOnTheFirstTwoPages) {
  struct Case {
    int t;
    int y;  // where it shows, or 0 when it shows nowhere
  } cases[] = {
      {1, 112},  {19, 112}, {20, 0},   {39, 0},   {40, 112},  {219, 112}, {220, 0}, {224, 0},
      {240, 0},  {280, 0},  {680, 0},  {700, 0},  {720, 196}, {739, 196}, {740, 0}, {1080, 196},
      {1120, 0}, {1160, 0}, {1360, 0}, {1400, 0}, {1440, 0},  {1680, 0},
  };
  for (const Case& c : cases) {
    showFrame(c.t);
    for (int y : {112, 196})
      EXPECT_EQ(shows("Click to play!", 104, y, Red), y == c.y) << "t " << c.t << ", y " << y;
  }
}

// Until the landing the logo's y is -226 + 2 * (t - 90), for example -226 + 180 = -46 at frame
// 180; from 225 it stays at 44.
TEST_F(TitleTest, TheLogoSlidesDownAndLands) {
  struct Case {
    int t, y;
  } cases[] = {{180, -46}, {200, -6}, {223, 40}, {224, 42}, {225, 44}, {400, 44}, {699, 44}};
  for (const Case& c : cases) {
    showFrame(c.t);
    EXPECT_TRUE(imageAt(world().pictures.logo(), 85, c.y)) << "t " << c.t;
    // Because the logo moves 2 rows per frame, failing two rows above and two rows below pins the
    // position exactly.
    EXPECT_FALSE(imageAt(world().pictures.logo(), 85, c.y - 2)) << "t " << c.t;
    EXPECT_FALSE(imageAt(world().pictures.logo(), 85, c.y + 2)) << "t " << c.t;
  }
  // Before frame 90 the banner and the prompt are alone on black.
  showFrame(89);
  Picture expected;
  text(expected.bitmap, "Orvantis Presents", 74, 32, White);
  text(expected.bitmap, "Click to play!", 104, 112, Red);
  EXPECT_EQ(differences(expected.bitmap), 0);
}

// The game's logo is still above the screen when its slide begins; a logo as
// tall as the screen shows where the slide starts.
TEST_F(TitleTest, TheSlideStartsAtFrame90FromHighAboveTheScreen) {
  BITMAP* tall = create_bitmap(150, 240);
  const int green = makecol(0, 255, 0);
  clear_to_color(tall, green);
  world().pictures.replaceLogo(tall);
  auto greenPixels = [&] {
    int count = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) count += getpixel(backBuffer(), x, y) == green;
    return count;
  };
  showFrame(89);
  // At frame 89 the slide has not started and no logo pixel is on screen.
  EXPECT_EQ(greenPixels(), 0);
  showFrame(90);
  // At y -226, rows 226..239 of the 240-row logo are visible, which gives 14 rows of 150 pixels,
  // or 2100.
  EXPECT_EQ(greenPixels(), 150 * 14) << "the logo's last 14 rows, at y -226";
  EXPECT_TRUE(imageAt(world().pictures.logo(), 85, -226));
}

// The sprite frame is 22 + (t - 225) / 5 until it reaches 26, and it then holds at 26 to the end
// of the banner page.
TEST_F(TitleTest, BriselCelebratesOnceTheLogoHasLanded) {
  struct Case {
    int t, frame;
  } cases[] = {{225, 22}, {229, 22}, {230, 23}, {235, 24},
               {240, 25}, {244, 25}, {245, 26}, {699, 26}};
  for (const Case& c : cases) {
    showFrame(c.t);
    EXPECT_TRUE(imageAt(world().sprites.briselFrame(c.frame), 144, 188)) << "t " << c.t;
  }
}

TEST_F(TitleTest, TheScoreSoundsOncePerCycleWhenTheLogoLands) {
  std::vector<int> heardAt;
  // The clock runs 0..1700, so one cycle is 1701 frames and this loop covers two cycles exactly.
  for (int frame = 0; frame < 2 * 1701; ++frame) {
    int before = scoreSounds();
    runFrame();
    // The clock is read after the frame that played the sound, so 225 is the landing frame itself.
    if (scoreSounds() != before) heardAt.push_back(flow().title().clock());
  }
  EXPECT_EQ(heardAt, (std::vector<int>{225, 225}));
}

TEST_F(TitleTest, APressBeforeTheLogoLandsStartsTheGameWithoutTheScoreSound) {
  // From clock 0, 100 frames leave the clock far short of 225, so the landing sound has not yet
  // played.
  for (int frame = 0; frame < 100; ++frame) runFrame();
  headless::setMouseButtons(1);
  ASSERT_EQ(runFrame(), TitleResult::StartGame);
  EXPECT_EQ(scoreSounds(), 0);
}

TEST_F(TitleTest, HighScoresShowNegativeScoresAndNamesByteForByte) {
  HighScoreTable odd = {{12345, 0, -250, -7, INT_MIN}, {}};
  // A comma, a zero byte and a line feed have no glyph: each is a gap in its
  // column, and nothing after it moves or goes missing.
  std::memcpy(odd.names,
              "A,C"
              "K\0S"
              "X\nY"
              "\xA9!?"
              "a.z",
              15);
  table() = odd;
  showFrame(1400);
  Picture expected;
  background(expected.bitmap, 120);
  highScoresFrame(expected.bitmap);
  text(expected.bitmap, "$12345", 88, 56, Yellow);
  text(expected.bitmap, "$0", 88, 80, Yellow);
  text(expected.bitmap, "$-250", 88, 104, Yellow);
  text(expected.bitmap, "$-7", 88, 128, Yellow);
  text(expected.bitmap, "$-2147483648", 88, 152, Yellow);
  // Glyphs are 8 pixels wide, so the middle byte of each of the first three names leaves a blank
  // cell at x 216 between x 208 and x 224.
  text(expected.bitmap, "A", 208, 56, Yellow);
  text(expected.bitmap, "C", 224, 56, Yellow);
  text(expected.bitmap, "K", 208, 80, Yellow);
  text(expected.bitmap, "S", 224, 80, Yellow);
  text(expected.bitmap, "X", 208, 104, Yellow);
  text(expected.bitmap, "Y", 224, 104, Yellow);
  text(expected.bitmap, "\xA9!?", 208, 128, Yellow);
  text(expected.bitmap, "a.z", 208, 152, Yellow);
  EXPECT_EQ(differences(expected.bitmap), 0);
}

TEST_F(TitleTest, OurCreditsUseOnlyBytesTheFontDrawsAndFitTheScreen) {
  struct Line {
    const char* text;
    size_t longest;
  };
  // The limits keep each line on screen: the notice at x 76 ends by 76 + 30 * 8 = 316, and a
  // credited line at x 16 ends by 16 + 38 * 8 = 320.
  std::vector<Line> lines = {{kMakersNotice, 30}};
  for (const char* credited : kCreditedLines) lines.push_back({credited, 38});
  for (const Line& line : lines) {
    std::string s = line.text;
    EXPECT_FALSE(s.empty());
    EXPECT_LE(s.size(), line.longest) << s;
    // Each byte of each line must map to a glyph index of at least zero.
    for (unsigned char c : s) EXPECT_GE(BitmapFont::glyphOf(c), 0) << s << ": byte " << int(c);
  }
}

TEST_F(TitleTest, APressAsksForAGameAndDrawsNothing) {
  // Clock 224 is the frame just before the landing, where a normal frame would play the score
  // sound; 1700 is the wrap point.
  for (int clock : {0, 224, 1700}) {
    SCOPED_TRACE("title clock " + std::to_string(clock));
    flow().title().setClock(clock);
    world().mouse.openClickLatch();
    size_t soundsBefore = headless::soundEvents().size();
    // Any pixel found afterwards in a colour other than this one was drawn by the frame.
    const int sentinel = makecol(12, 34, 56);
    clear_to_color(backBuffer(), sentinel);

    headless::setMouseButtons(1);
    EXPECT_EQ(flow().title().runFrame(world(), table()), TitleResult::StartGame);

    int drawn = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) drawn += getpixel(backBuffer(), x, y) != sentinel;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(headless::soundEvents().size(), soundsBefore);
    // The press stays latched, so the same held button cannot count again once the title is back.
    EXPECT_TRUE(world().mouse.clickLatched());
    EXPECT_EQ(flow().title().clock(), clock) << "the clock stands; the game flow restarts it";
  }
}

TEST_F(TitleTest, AHeldButtonStartsNothingUntilReleasedAndPressedAgain) {
  // The press that ended the name entry is still held; the name entry took
  // it.
  headless::setMouseButtons(1);
  // Polling and taking the click here leaves the held button consumed, before the title's first
  // frame runs.
  world().mouse.pollPointer();
  ASSERT_TRUE(world().mouse.takeClick());
  for (int t = 1; t <= 3; ++t) {
    // A held button that was already taken is not a new press, so the title keeps running and
    // drawing while the clock goes 1, 2, 3.
    EXPECT_EQ(runFrame(), TitleResult::Showing);
    EXPECT_EQ(flow().title().clock(), t);
    EXPECT_TRUE(shows("O", 74, 32, White)) << "the title goes on drawing";
  }
  headless::setMouseButtons(0);
  EXPECT_EQ(runFrame(), TitleResult::Showing);
  // Releasing the button clears the latch, so the next press counts and starts a game.
  EXPECT_FALSE(world().mouse.clickLatched());
  EXPECT_EQ(flow().title().clock(), 4);
  headless::setMouseButtons(1);
  EXPECT_EQ(runFrame(), TitleResult::StartGame);

  // Back on the title with the same press still held: no second game.
  flow().title().restart();
  EXPECT_EQ(runFrame(), TitleResult::Showing);
  EXPECT_EQ(flow().title().clock(), 1);
}

TEST_F(TitleTest, OnlyTheLeftButtonStartsAGame) {
  // Buttons form a bit mask: 2, 4 and 6 lack bit 1 and neither start a game nor latch the click,
  // while 3 has bit 1 and starts a game.
  for (int buttons : {2, 4, 6}) {
    headless::setMouseButtons(buttons);
    EXPECT_EQ(runFrame(), TitleResult::Showing) << "buttons " << buttons;
    EXPECT_FALSE(world().mouse.clickLatched()) << "buttons " << buttons;
  }
  headless::setMouseButtons(3);
  EXPECT_EQ(runFrame(), TitleResult::StartGame);
}

}  // namespace
