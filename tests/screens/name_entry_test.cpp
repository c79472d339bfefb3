// The name entry for a new high score: what clicks make of the name, how a
// press is taken (held, dragged, tapped), which pixels each cell and button
// answer to, where the score goes in the table with every other byte kept,
// what the screen shows and lights, and the screen's whole run: its tune,
// its background, its pace, and its ends by "END!" and by a quit request.
#include "screens/name_entry.h"

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "scores/high_score_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/mp3_files.h"
#include "tests/support/screen_checks.h"

namespace {

struct Point {
  int x, y;
};

const char* const kRows[2] = {"ABCDEFGHIJKLMNOPQRS", "TUVWXYZ0123456789.!"};
const Point kDelete{150, 147};
const Point kEnd{160, 155};
const Point kNowhere{20, 20};

// The middle of the cell of a grid character.
Point cellOf(char c) {
  for (int row = 0; row < 2; ++row)
    if (const char* at = std::strchr(kRows[row], c))
      return {84 + 8 * int(at - kRows[row]) + 3, 120 + 8 * row + 3};
  ADD_FAILURE() << "no cell holds " << c;
  return kNowhere;
}

// A step of a click script: a grid character clicks its cell, '<' clicks
// "Delete", '#' clicks "END!" and '-' clicks where there is nothing.
Point pointFor(char step) {
  switch (step) {
    case '<':
      return kDelete;
    case '#':
      return kEnd;
    case '-':
      return kNowhere;
    default:
      return cellOf(step);
  }
}

// Names of bytes the font has no glyph for, and letters, so that a name
// drawn or written past its three bytes shows.
HighScoreTable oddTable() {
  HighScoreTable table = {{9000, 7000, 5000, 3000, 1000}, {}};
  std::memcpy(table.names,
              "KLM"
              "\0\xFF\n"
              "N\0P"
              "\xFF\xFF\xFF"
              "XYZ",
              15);
  return table;
}

std::string bytesOf(const HighScoreTable& table) {
  return std::string(reinterpret_cast<const char*>(table.scores), sizeof table.scores) +
         std::string(table.names, sizeof table.names);
}

class NameEntryTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    table() = oddTable();
    headless::setMouse(kNowhere.x, kNowhere.y);
  }

  // The three bytes of the name of entry `rank` of the table.
  std::string nameAt(int rank) { return std::string(&table().names[3 * rank], 3); }

  // The screen for a score of `score`, with the background it loads.
  NameEntry& open(int score = 10000) {
    entry_ = std::make_unique<NameEntry>(table(), score);
    world().pictures.loadDayBackground(false);
    return *entry_;
  }
  // One frame from a black back buffer, with the pointer at `p` and the
  // buttons as given; `pressedBetween` first presses the left button (and
  // lets it go, unless `buttons` holds it) since the frame before.
  void frame(Point p, int buttons, bool pressedBetween = false) {
    headless::setMouse(p.x, p.y);
    if (pressedBetween) {
      headless::setMouseButtons(0);
      headless::setMouseButtons(1);
    }
    headless::setMouseButtons(buttons);
    clear_bitmap(backBuffer());
    entry_->runFrame(world(), table());
  }
  // A click as a player makes it: down for a frame, then up for a frame.
  void click(Point p) {
    frame(p, 1);
    frame(p, 0);
  }
  void play(const std::string& script) {
    for (char step : script) click(pointFor(step));
  }
  std::string name() { return nameAt(entry_->rank()); }

  std::unique_ptr<NameEntry> entry_;
};

TEST_F(NameEntryTest, ClickScriptsMakeTheName) {
  struct Case {
    const char* what;
    const char* script;
    const char* name;
    int column;
    bool done;
  } cases[] = {
      {"END! at once", "#", "   ", 0, true},
      {"three characters", "AZ!", "AZ!", 3, false},
      {"a fourth is refused", "ABCD", "ABC", 3, false},
      {"until Delete makes room", "ABCD<E", "ABE", 3, false},
      {"Delete with nothing entered", "<", "   ", 0, false},
      {"Delete with nothing entered, then a character", "<<K", "K  ", 1, false},
      {"Delete after two blanks the second", "Q7<", "Q  ", 1, false},
      {"and the next character replaces it", "Q7<.", "Q. ", 2, false},
      {"Delete back past the start", "AB<<<C", "C  ", 1, false},
      {"clicks on nothing", "--", "   ", 0, false},
      {"END! keeps a name in part", "9#", "9  ", 1, true},
      {"END! keeps a whole name", "0.!#", "0.!", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table() = oddTable();
    open();
    play(c.script);
    EXPECT_EQ(name(), c.name);
    EXPECT_EQ(entry_->column(), c.column);
    EXPECT_EQ(entry_->done(), c.done);
  }
}

TEST_F(NameEntryTest, EveryCellEntersItsOwnCharacter) {
  for (const char* row : kRows)
    for (const char* c = row; *c; ++c) {
      table() = oddTable();
      open();
      click(cellOf(*c));
      EXPECT_EQ(name(), std::string(1, *c) + "  ");
    }
}

// Each frame: where the pointer is, the buttons at the poll, and whether the
// left button was pressed since the frame before.
TEST_F(NameEntryTest, EachPressActsOnceWhereItBegan) {
  struct Step {
    char at;
    int buttons;
    bool pressedBetween;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* name;
  } cases[] = {
      {"a press begun outside and dragged onto cells",
       {{'-', 1, false}, {'A', 1, false}, {'B', 1, false}, {'B', 0, false}},
       "   "},
      {"a held button",
       {{'A', 1, false}, {'A', 1, false}, {'A', 1, false}, {'A', 0, false}},
       "A  "},
      {"a press dragged along the grid",
       {{'A', 1, false}, {'B', 1, false}, {'C', 0, false}},
       "A  "},
      {"a tap shorter than a frame", {{'A', 0, true}}, "A  "},
      {"taps in two frames running", {{'A', 0, true}, {'B', 0, true}}, "AB "},
      {"a release and a new press between two frames", {{'A', 1, false}, {'B', 1, true}}, "AB "},
      {"released and pressed again", {{'A', 1, false}, {'A', 0, false}, {'A', 1, false}}, "AA "},
      {"the right and middle buttons", {{'A', 2, false}, {'B', 4, false}, {'C', 0, false}}, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table() = oddTable();
    world().mouse.openClickLatch();
    headless::setMouseButtons(0);
    open();
    for (const Step& s : c.steps) frame(pointFor(s.at), s.buttons, s.pressedBetween);
    EXPECT_EQ(name(), c.name);
  }
}

// With "A" entered, a click at each pixel: a cell adds its character,
// "Delete" takes the A back, "END!" ends, and anything else does nothing.
TEST_F(NameEntryTest, EachPixelAnswersToTheItemItBelongsTo) {
  struct Case {
    int x, y;
    const char* name;
    bool done;
  } cases[] = {
      {84, 120, "AA ", false},   // the grid's first pixel
      {91, 127, "AA ", false},   // the first cell's last
      {92, 120, "AB ", false},   //
      {83, 120, "A  ", false},   // left of the grid
      {77, 124, "A  ", false},   // a cell's width left of it
      {84, 119, "A  ", false},   // above it
      {84, 113, "A  ", false},   // a cell's height above it
      {219, 135, "A9 ", false},  //
      {227, 128, "A. ", false},  //
      {235, 120, "AS ", false},  // the first row's last pixel
      {84, 128, "AT ", false},   // the second row's first
      {235, 135, "A! ", false},  // the grid's last pixel
      {236, 135, "A  ", false},  // right of the grid
      {235, 136, "A  ", false},  // below it
      {236, 128, "A  ", false},  //
      {136, 144, "   ", false},  // "Delete", first pixel
      {183, 151, "   ", false},  // and last
      {160, 151, "   ", false},  // above "END!"
      {135, 144, "A  ", false},  //
      {184, 151, "A  ", false},  //
      {136, 143, "A  ", false},  //
      {136, 152, "A  ", false},  // under "Delete", left of "END!"
      {144, 152, "A  ", true},   // "END!", first pixel
      {175, 159, "A  ", true},   // and last
      {143, 152, "A  ", false},  //
      {176, 159, "A  ", false},  //
      {175, 160, "A  ", false},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", y " + std::to_string(c.y));
    table() = oddTable();
    open();
    play("A");
    click({c.x, c.y});
    EXPECT_EQ(name(), c.name);
    EXPECT_EQ(entry_->done(), c.done);
  }
}

// Where each score goes, and the table around it: the entries below move
// down one with their names byte for byte, the last drops out, and nothing
// but the new name's three bytes is ever written, whatever the clicks.
TEST_F(NameEntryTest, TheScoreGoesInAtItsRankAndOnlyItsNameChanges) {
  struct Case {
    const char* what;
    int score;
    int rank;
    int32_t scores[5];
    int from[5];  // the old entry each place holds, -1 for the new one
  } cases[] = {
      {"above the best", 9001, 0, {9001, 9000, 7000, 5000, 3000}, {-1, 0, 1, 2, 3}},
      {"in the middle", 6000, 2, {9000, 7000, 6000, 5000, 3000}, {0, 1, -1, 2, 3}},
      {"equal to an entry, below it", 5000, 3, {9000, 7000, 5000, 5000, 3000}, {0, 1, 2, -1, 3}},
      {"above the last only", 1001, 4, {9000, 7000, 5000, 3000, 1001}, {0, 1, 2, 3, -1}},
  };
  const HighScoreTable before = oddTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table() = before;
    open(c.score);
    ASSERT_EQ(entry_->rank(), c.rank);
    EXPECT_EQ(name(), "   ") << "a blank name to begin with";
    play("<GZ!A<!#");

    HighScoreTable expected = {};
    for (int i = 0; i < 5; ++i) {
      expected.scores[i] = c.scores[i];
      const char* name = c.from[i] < 0 ? "GZ!" : &before.names[3 * c.from[i]];
      std::memcpy(&expected.names[3 * i], name, 3);
    }
    EXPECT_EQ(bytesOf(table()), bytesOf(expected));
  }
}

TEST_F(NameEntryTest, AScoreThatBeatsNoEntryOpensNothing) {
  for (int score : {1000, 0, -5}) {
    SCOPED_TRACE(score);
    table() = oddTable();
    headless::setMouse(cellOf('A').x, cellOf('A').y);
    headless::setMouseButtons(1);
    NameEntry entry(table(), score);
    EXPECT_EQ(entry.rank(), -1);
    const int sentinel = makecol(12, 34, 56);
    clear_to_color(backBuffer(), sentinel);
    EXPECT_TRUE(entry.runFrame(world(), table())) << "nothing to name";
    EXPECT_EQ(getpixel(backBuffer(), 160, 120), sentinel) << "nothing drawn";
    EXPECT_TRUE(headless::streams().empty());
    EXPECT_EQ(bytesOf(table()), bytesOf(oddTable()));
    headless::setMouseButtons(0);
  }
}

// The screen as the player sees it, with the name "AB" entered, the pointer
// resting at each point: which item is lit in white, if any.
TEST_F(NameEntryTest, TheItemUnderThePointerIsLitInWhite) {
  struct Lit {
    const char* text;
    int x, y;
  };
  struct Case {
    Point pointer;
    Lit lit;  // no text for nothing lit
  } cases[] = {
      {kNowhere, {}},
      {{84, 120}, {"A", 84, 120}},
      {{91, 135}, {"T", 84, 128}},
      {{235, 127}, {"S", 228, 120}},
      {{235, 135}, {"!", 228, 128}},
      {{83, 120}, {}},
      {{236, 135}, {}},
      {{235, 136}, {}},
      {{136, 144}, {"Delete", 136, 144}},
      {{183, 151}, {"Delete", 136, 144}},
      {{144, 152}, {"END!", 144, 152}},
      {{175, 159}, {"END!", 144, 152}},
      {{184, 151}, {}},
  };
  open();  // first place: the old best's "KLM" follows the name in memory
  play("AB");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("pointer at ") + std::to_string(c.pointer.x) + ", " +
                 std::to_string(c.pointer.y));
    frame(c.pointer, 0);

    Picture expected;
    BITMAP* b = expected.bitmap;
    blit(world().pictures.shopBackground(), b, 0, 0, 0, 0, 320, 240);
    world().font.drawText(b, "Enter Your Name", 100, 32, Red);
    world().font.drawText(b, "---------------", 100, 40, Red);
    world().font.drawText(b, "AB", 148, 64, Blue);
    world().font.drawText(b, kRows[0], 84, 120, Yellow);
    world().font.drawText(b, kRows[1], 84, 128, Yellow);
    world().font.drawText(b, "Delete", 136, 144, Yellow);
    world().font.drawText(b, "END!", 144, 152, Yellow);
    if (c.lit.text) world().font.drawText(b, c.lit.text, c.lit.x, c.lit.y, White);
    draw_sprite(b, world().pictures.cursor(), c.pointer.x - 4, c.pointer.y - 4);
    EXPECT_EQ(differences(pixelsOf(backBuffer()), b), 0);
  }
  EXPECT_EQ(name(), "AB ") << "no press in all that";
}

// The whole screen as the game runs it, a frame a pass of the main loop,
// with the player's input scheduled.
class NameEntryRunTest : public NameEntryTest {
 protected:
  // A game over with `score`, against the odd table: the name entry is due.
  void gameOverWith(int score) {
    flow().startGame();
    record().setEarnings(score);
    flow().endGame();
    ASSERT_TRUE(flow().nameEntryDue());
  }
  // The name entry of a game over with `score`, run to its end.
  void runNameEntry(int score) {
    gameOverWith(score);
    runToItsEnd();
  }
  // The name entry that is due, run to its end.
  void runToItsEnd() {
    world().frameClock.start();
    for (int frames = 0; flow().nameEntryDue(); ++frames) {
      game().runPass();
      ASSERT_LT(frames, 10000);
    }
  }
  // Presses the left button at `seconds` over `p`, and lets it go `held`
  // seconds later (never, for a negative `held`).
  static void clickAt(double seconds, Point p, double held = 0.1) {
    headless::at(seconds, [p] {
      headless::setMouse(p.x, p.y);
      headless::setMouseButtons(1);
    });
    if (held >= 0) headless::at(seconds + held, [] { headless::setMouseButtons(0); });
  }
  static const Decoded& tune() {
    static const Decoded decoded =
        referenceDecode(readFileBytes(bakedDataDir() + "/" + data_files::kHighScoreMusic));
    return decoded;
  }
};

TEST_F(NameEntryRunTest, RunsAt60HzWithItsTuneAndBackgroundUntilEnd) {
  bool loadedMeanwhile = false;
  MusicTrack::State trackMeanwhile = MusicTrack::State::Unloaded;
  headless::at(0.5, [&] {
    loadedMeanwhile = world().pictures.shopBackground() != nullptr;
    trackMeanwhile = world().music.highScore().state();
  });
  clickAt(0.2, cellOf('O'));
  clickAt(0.4, cellOf('K'), 0.003);
  clickAt(2.0, kEnd);
  runNameEntry(10000);

  EXPECT_EQ(nameAt(0), "OK ");
  EXPECT_EQ(flow().mode(), GameFlow::Mode::Title);
  const auto& frames = headless::frames();
  EXPECT_NEAR(frames.back().seconds(), 2.0, 1.0 / 60) << "ended by the click on END!";

  ASSERT_GT(frames.size(), 100u);
  EXPECT_EQ(frames[0].ticks, 0) << "the first frame at once";
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i].vsynced) << i;
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_NEAR(frames[i].seconds() - frames[i - 1].seconds(), 1.0 / 60, 0.0001) << i;

  EXPECT_TRUE(loadedMeanwhile);
  EXPECT_EQ(trackMeanwhile, MusicTrack::State::Playing);
  EXPECT_EQ(world().pictures.shopBackground(), nullptr) << "released at the end";
  EXPECT_EQ(world().music.highScore().state(), MusicTrack::State::Unloaded);
  ASSERT_EQ(headless::streams().size(), 1u);
  const auto& stream = headless::streams()[0];
  EXPECT_EQ(stream.startTicks, 0);
  EXPECT_EQ(stream.feeds, int(frames.size())) << "fed once a frame";
  EXPECT_EQ(stream.lateFeeds, 0);
  EXPECT_EQ(stream.stopTicks, frames.back().ticks) << "stopped with the screen's last frame";
  // The high-score tune from its first sample.
  const size_t second = size_t(tune().rate * tune().channels);
  ASSERT_GE(stream.pcm.size(), 2 * second);
  ASSERT_GE(tune().samples.size(), second);
  std::vector<int16_t> heard;
  for (size_t i = 0; i < 2 * second; i += 2)
    heard.push_back(int16_t((stream.pcm[i] | stream.pcm[i + 1] << 8) ^ 0x8000));
  EXPECT_TRUE(heard ==
              std::vector<int16_t>(tune().samples.begin(), tune().samples.begin() + second));

  // The last frame: the name as entered, the pointer on "END!".
  const PixelAt last = pixelsOf(frames.back());
  EXPECT_TRUE(showsText(world().font, last, "OK", 148, 64, Blue));
  EXPECT_TRUE(showsImage(last, world().pictures.cursor(), kEnd.x - 4, kEnd.y - 4));
}

// A quit request (a signal, a lost display) ends the screen within the
// frame, the score in the table under the name as far as it was entered.
TEST_F(NameEntryRunTest, AQuitRequestEndsItWithTheNameSoFar) {
  clickAt(0.2, cellOf('G'));
  headless::at(0.5, [] { headless::sendQuitSignal(SIGTERM); });
  gameOverWith(6000);
  game().run();
  EXPECT_NEAR(headless::nowSeconds(), 0.5, 1e-6) << "no wait ran on after the request";
  EXPECT_EQ(table().scores[2], 6000);
  EXPECT_EQ(nameAt(2), "G  ");
  EXPECT_EQ(world().pictures.shopBackground(), nullptr);
  ASSERT_EQ(headless::streams().size(), 1u);
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::nowTicks());
}

// A quit that came before the screen (during "Game  Over") leaves the score
// in the table under a blank name, and nothing is shown.
TEST_F(NameEntryRunTest, AQuitAskedForBeforeShowsNothing) {
  headless::sendQuitSignal(SIGINT);
  gameOverWith(6000);
  game().run();
  EXPECT_EQ(headless::nowTicks(), 0);
  EXPECT_TRUE(headless::frames().empty());
  EXPECT_EQ(table().scores[2], 6000);
  EXPECT_EQ(nameAt(2), "   ");
  EXPECT_EQ(world().pictures.shopBackground(), nullptr);
  EXPECT_EQ(world().music.highScore().state(), MusicTrack::State::Unloaded);
}

// A button held down as the screen comes up is a press on its first frame,
// whatever the latch held; a click already over before it came up was aimed
// at something else.
TEST_F(NameEntryRunTest, TheFirstFrameTakesAHeldButtonButNoEarlierClick) {
  struct Case {
    const char* what;
    bool latched;
    int buttonsAtStart;
    const char* name;
  } cases[] = {
      {"held down, latched by the game", true, 1, "A  "},
      {"held down, no latch", false, 1, "A  "},
      {"clicked and let go before", false, 0, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table() = oddTable();
    gameOverWith(10000);
    // The latch as the game left it: set by a press it took, or open.
    headless::setMouseButtons(c.latched ? 1 : 0);
    world().mouse.pollPointer();
    world().mouse.takeClick();
    ASSERT_EQ(world().mouse.clickLatched(), c.latched);
    headless::setMouse(cellOf('A').x, cellOf('A').y);
    headless::setMouseButtons(0);
    headless::setMouseButtons(1);
    headless::setMouseButtons(c.buttonsAtStart);
    const double start = headless::nowSeconds();
    headless::at(start + 0.3, [] { headless::setMouseButtons(0); });
    clickAt(start + 1.0, kEnd);
    runToItsEnd();
    EXPECT_EQ(nameAt(0), c.name);
    headless::advance(200);  // the click on "END!" let go
  }
}

// The press on "END!" is still held as the title comes back: the title
// takes it for the one it has seen, and starts a game only on a new press.
TEST_F(NameEntryRunTest, TheButtonHeldFromEndStartsNoGameOnTheTitle) {
  clickAt(1.0, kEnd, -1);
  runNameEntry(10000);
  EXPECT_TRUE(world().mouse.clickLatched());
  ASSERT_EQ(flow().mode(), GameFlow::Mode::Title);
  for (int i = 0; i < 30; ++i) {
    game().runPass();
    ASSERT_FALSE(flow().inGame()) << "frame " << i;
  }
  headless::setMouseButtons(0);
  game().runPass();
  EXPECT_FALSE(flow().inGame());
  headless::setMouseButtons(1);
  game().runPass();
  EXPECT_TRUE(flow().inGame());
}

}  // namespace
