// The font's glyph table and the placement of drawn text, checked on strips
// made for the test: every glyph cell is filled with a colour that names its
// glyph and its strip, and its bottom-right pixel is the mask colour.
#include "gfx/bitmap_font.h"

#include <filesystem>
#include <memory>

#include "tests/support/test_support.h"

namespace {

// Indexed by FontColour value: White 0, Red 1, Blue 2, Yellow 3, as EachColourReadsItsOwnStrip
// pairs them.
const char* const kStripFiles[4] = {"font/font.bmp", "font/fontred.bmp", "font/fontblue.bmp",
                                    "font/fontyellow.bmp"};

// Distinct in 16-bit colour for every glyph of every strip.
int cellColour(int glyph, int strip) { return rgb16(40 + 40 * strip, 4 * glyph, 128); }

class FontTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir_ = makeTempDir();
    // The strips are written, and the working directory moved into dir_, before the font is made,
    // so the relative kStripFiles paths resolve there.
    for (int strip = 0; strip < 4; ++strip) writeStrip(strip);
    cwd_ = std::make_unique<ScopedWorkingDir>(dir_);
    font_ = std::make_unique<BitmapFont>();
    target_ = create_bitmap(320, 240);
    clear_to_color(target_, kBackground);
  }
  void TearDown() override {
    destroy_bitmap(target_);
    font_.reset();
    cwd_.reset();
    HeadlessTest::TearDown();
  }

  void writeStrip(int strip) {
    // A 24-bit strip 384 wide and 8 high holds 48 cells of 8x8 side by side.
    BITMAP* bmp = create_bitmap_ex(24, 384, 8);
    for (int g = 0; g < 48; ++g) {
      int c = cellColour(g, strip);
      rectfill(bmp, 8 * g, 0, 8 * g + 7, 7, makecol24(getr16(c), getg16(c), getb16(c)));
      // Magenta is the library's truecolour mask, so every glyph inks 63 of its 64 pixels.
      putpixel(bmp, 8 * g + 7, 7, makecol24(255, 0, 255));
    }
    std::string path = dir_ + "/" + kStripFiles[strip];
    std::filesystem::create_directories(dir_ + "/font");
    save_bmp(path.c_str(), bmp, nullptr);
    destroy_bitmap(bmp);
  }

  int at(int x, int y) const { return getpixel(target_, x, y); }
  // Whether the 8x8 cell at (x, y) holds exactly the given glyph.
  bool glyphAt(int x, int y, int glyph, int strip = White) const {
    // The (7,7) check proves the mask pixel was skipped and the background shows through.
    return at(x, y) == cellColour(glyph, strip) && at(x + 6, y + 6) == cellColour(glyph, strip) &&
           at(x + 7, y + 7) == kBackground;
  }
  bool emptyAt(int x, int y) const {
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        if (at(x + dx, y + dy) != kBackground) return false;
    return true;
  }
  int inkedPixels() const {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) n += at(x, y) != kBackground;
    return n;
  }

  const int kBackground = rgb16(0, 0, 0);
  std::string dir_;
  std::unique_ptr<ScopedWorkingDir> cwd_;
  std::unique_ptr<BitmapFont> font_;
  BITMAP* target_ = nullptr;
};

// Letters map to 0-25 in either case, space to 26, punctuation to 27-33, digits to 34-43, and the
// last four cells to 44-47. That gives 52 letter bytes plus 22 others, which is 74.
TEST(GlyphTable, MapsEachByteToItsCell) {
  struct Case {
    unsigned char byte;
    int glyph;
  } cases[] = {{'A', 0},  {'a', 0},  {'M', 12}, {'m', 12}, {'Z', 25}, {'z', 25},  {' ', 26},
               {'.', 27}, {'?', 28}, {'!', 29}, {'+', 30}, {'-', 31}, {'$', 32},  {'%', 33},
               {'0', 34}, {'5', 39}, {'9', 43}, {'(', 44}, {')', 45}, {0xA9, 46}, {'"', 47}};
  for (const Case& c : cases) EXPECT_EQ(BitmapFont::glyphOf(c.byte), c.glyph) << c.byte;

  const unsigned char none[] = {',', ':', ';', '/', '\'', '#',  '&', '*',  '@',  '_',  '[',  ']',
                                '{', '}', '|', '~', '\t', '\r', 0,   0x80, 0xA8, 0xAA, 0xFF, '`'};
  for (unsigned char c : none) EXPECT_EQ(BitmapFont::glyphOf(c), -1) << int(c);

  int withGlyph = 0;
  for (int c = 0; c < 256; ++c) withGlyph += BitmapFont::glyphOf(c) >= 0;
  EXPECT_EQ(withGlyph, 26 * 2 + 22);
}

// A comma has no glyph but still advances 8 pixels, so the b lands at 116.
TEST_F(FontTest, CommaTakesAColumnButDrawsNothing) {
  font_->drawText(target_, "a,b", 100, 50, White);
  EXPECT_TRUE(glyphAt(100, 50, 0));
  EXPECT_TRUE(emptyAt(108, 50));
  EXPECT_TRUE(glyphAt(116, 50, 1));
}

TEST_F(FontTest, LowerCaseDrawsTheUpperCaseGlyphs) {
  font_->drawText(target_, "hello world", 0, 0, White);
  font_->drawText(target_, "HELLO WORLD", 0, 8, White);
  for (int x = 0; x < 88; ++x)
    for (int y = 0; y < 8; ++y) ASSERT_EQ(at(x, y), at(x, y + 8)) << x << "," << y;
  // x 40 is the sixth character, the space.
  EXPECT_TRUE(glyphAt(40, 0, 26));  // the space is drawn from its own cell
}

// A line feed returns to the call's x and moves down 8 pixels, drawing nothing. Three of them from
// y 16 reach y 40, which leaves only A's 63 pixels inked.
TEST_F(FontTest, LineFeedReturnsToTheCallsX) {
  font_->drawText(target_, "AB\nC", 100, 50, White);
  EXPECT_TRUE(glyphAt(100, 50, 0));
  EXPECT_TRUE(glyphAt(108, 50, 1));
  EXPECT_TRUE(glyphAt(100, 58, 2));
  EXPECT_TRUE(emptyAt(116, 50));

  clear_to_color(target_, kBackground);
  font_->drawText(target_, "\n\n\nA", 40, 16, White);
  EXPECT_TRUE(glyphAt(40, 40, 0));
  EXPECT_EQ(inkedPixels(), 63);
}

// C starts at 316 and only its columns up to 319 fit on the 320-wide target. D and E start off
// screen.
TEST_F(FontTest, TextIsClippedAtTheRightEdgeNotWrapped) {
  font_->drawText(target_, "ABCDE", 300, 100, White);
  EXPECT_TRUE(glyphAt(300, 100, 0));
  EXPECT_TRUE(glyphAt(308, 100, 1));
  EXPECT_EQ(at(316, 100), cellColour(2, White));  // C, cut after 4 columns
  EXPECT_EQ(at(319, 100), cellColour(2, White));
  // 2.5 glyphs of 63 inked pixels each: A and B whole, C's four columns.
  EXPECT_EQ(inkedPixels(), 63 + 63 + 32);
}

TEST_F(FontTest, EachColourReadsItsOwnStrip) {
  struct Case {
    FontColour colour;
    int strip;  // index into kStripFiles
  } cases[] = {{White, 0}, {Red, 1}, {Blue, 2}, {Yellow, 3}};
  for (const Case& c : cases) {
    clear_to_color(target_, kBackground);
    font_->drawText(target_, "(\xA9)\"", 8, 8, c.colour);
    EXPECT_TRUE(glyphAt(8, 8, 44, c.strip)) << c.strip;
    EXPECT_TRUE(glyphAt(16, 8, 46, c.strip)) << c.strip;
    EXPECT_TRUE(glyphAt(24, 8, 45, c.strip)) << c.strip;
    EXPECT_TRUE(glyphAt(32, 8, 47, c.strip)) << c.strip;
  }
}

// Tab, carriage return and 0x80 each advance 8 pixels, so Z lands at 10 + 24 = 34.
TEST_F(FontTest, BytesWithoutGlyphsAdvanceAndEmptyTextDrawsNothing) {
  font_->drawText(target_, "", 10, 10, White);
  EXPECT_EQ(inkedPixels(), 0);
  font_->drawText(target_, "\t\r\x80Z", 10, 10, White);
  EXPECT_TRUE(glyphAt(34, 10, 25));
  EXPECT_EQ(inkedPixels(), 63);
}

}  // namespace
