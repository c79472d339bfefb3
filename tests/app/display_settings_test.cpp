// How the game is asked to show itself: the settings file kept between runs,
// and the choice made from it, the command line and the desktop.
#include "app/display_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/launch_options.h"
#include "tests/support/test_support.h"

namespace {

using platform::DisplayMode;

// Each test gets a new folder from makeTempDir and a settings path in it where nothing has been
// written yet.
class DisplaySettingsFile : public ::testing::Test {
 protected:
  std::string folder = makeTempDir();
  std::string path = folder + "/gizzwick.conf";
};

// A missing file is an ordinary first run, so nothing is reported; a windowScale of 0 asks for no
// scale and leaves the pick to chooseDisplay, as the last test shows.
TEST_F(DisplaySettingsFile, AMissingFileGivesTheDefaultsWithoutAWord) {
  std::string problem;
  const DisplaySettings settings = readDisplaySettings(path, problem);
  EXPECT_EQ(settings.mode, DisplayMode::FullScreen);
  EXPECT_EQ(settings.windowScale, 0);
  EXPECT_EQ(problem, "");
}

TEST_F(DisplaySettingsFile, ReadsWhatAPersonWrites) {
  // Covered: a comment line, a blank line, spaces around and inside the pair, a CRLF ending, a
  // last line with no newline, and an empty file, which reads as the defaults.
  const struct {
    const char* text;
    DisplayMode mode;
    int scale;
  } cases[] = {
      {"display = window\nscale = 3\n", DisplayMode::Window, 3},
      {"# mine\n\n  display=fullscreen  \r\n", DisplayMode::FullScreen, 0},
      {"scale = 2", DisplayMode::FullScreen, 2},  // no newline at the end
      {"", DisplayMode::FullScreen, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeFile(path, c.text);
    std::string problem;
    const DisplaySettings settings = readDisplaySettings(path, problem);
    EXPECT_EQ(settings.mode, c.mode);
    EXPECT_EQ(settings.windowScale, c.scale);
    EXPECT_EQ(problem, "");
  }
}

// One bad line throws out the whole file: the first case's valid "display = window" is not used
// either.
TEST_F(DisplaySettingsFile, ABrokenFileGivesTheDefaultsAndOneLineSayingWhy) {
  const struct {
    // A std::string so the length-20 constructor below keeps the NUL and the two bytes after it:
    // 17 characters of the first line plus those 3.
    std::string text;
    std::string problem;
  } cases[] = {
      {"display = window\nscale = big\n", "line 2 is not a setting (\"scale = big\")"},
      {"display = tiny\n", "line 1 is not a setting (\"display = tiny\")"},
      {"scale = 0\n", "line 1 is not a setting"},
      {"scale = 101\n", "line 1 is not a setting"},
      {"scale = -3\n", "line 1 is not a setting"},
      {"colour = 8\n", "line 1 is not a setting"},
      {"display window\n", "line 1 is not a setting"},
      {std::string("display = window\n\0\x01\xff", 20), "line 2 is not a setting"},
      {std::string(5000, 'x'), "(not a settings file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    writeFile(path, c.text);
    std::string problem;
    const DisplaySettings settings = readDisplaySettings(path, problem);
    EXPECT_EQ(settings.mode, DisplayMode::FullScreen) << "nothing of a broken file is used";
    EXPECT_EQ(settings.windowScale, 0);
    // Both are substring searches, so a case without quoted text pins only the line number and the
    // message may say more around it.
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(DisplaySettingsFile, AFolderOrAnUnreadableFileIsNoSettings) {
  ::mkdir(path.c_str(), 0700);
  std::string problem;
  readDisplaySettings(path, problem);
  // Unlike the missing file in the first test, a folder at the path is reported.
  EXPECT_NE(problem.find("cannot read " + path), std::string::npos) << problem;
  ::rmdir(path.c_str());
  if (::geteuid() != 0) {  // root reads whatever the mode says
    writeFile(path, "display = window\n");
    ::chmod(path.c_str(), 0);
    // The folder case left its message here; without clearing, the find below could pass on that
    // old text.
    problem.clear();
    EXPECT_EQ(readDisplaySettings(path, problem).mode, DisplayMode::FullScreen);
    EXPECT_NE(problem.find("cannot read"), std::string::npos) << problem;
  }
}

TEST_F(DisplaySettingsFile, WhatIsWrittenIsReadBackAndTheFoldersAreMade) {
  const std::string nested = folder + "/config/gizzwick";
  // Neither config nor config/gizzwick exists yet; the folder to make is passed as the second
  // argument.
  const std::string file = nested + "/gizzwick.conf";
  for (const DisplaySettings written :
       {DisplaySettings{DisplayMode::Window, 4}, DisplaySettings{DisplayMode::FullScreen, 3},
        DisplaySettings{DisplayMode::FullScreen, 0}}) {
    ASSERT_EQ(writeDisplaySettings(file, nested, written), "");
    std::string problem;
    const DisplaySettings read = readDisplaySettings(file, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(read.mode, written.mode);
    EXPECT_EQ(read.windowScale, written.windowScale);
  }
  struct stat st;
  // A blocked ".new" name makes the write fail in the next test, so the write goes through that
  // name; after three good writes it must not exist.
  EXPECT_NE(::stat((file + ".new").c_str(), &st), 0) << "no half-written file is left";
}

TEST_F(DisplaySettingsFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  writeFile(path, "display = window\n");
  // A folder where the temporary file would go: the write cannot start.
  ::mkdir((path + ".new").c_str(), 0700);
  // The folder at ".new" stops the write, so the Window setting written above must still read
  // back.
  const std::string why = writeDisplaySettings(path, "", {DisplayMode::FullScreen, 2});
  EXPECT_NE(why.find("cannot write " + path), std::string::npos) << why;
  std::string problem;
  EXPECT_EQ(readDisplaySettings(path, problem).mode, DisplayMode::Window);
  ::rmdir((path + ".new").c_str());
  // A folder that cannot be made, under a file.
  const std::string under = path + "/sub";
  // `path` is a regular file here, so no folder can be made beneath it.
  EXPECT_NE(writeDisplaySettings(under + "/g.conf", under, {}).find("cannot make"),
            std::string::npos);
}

TEST(ChooseDisplay, TheCommandLineWinsOverTheFileAndTheScaleMustFit) {
  // With a 320x240 picture, full screen gives 768 / 240 = 3.2, so 3x; a window at 3x is 960x720
  // and fits 1366x740, at 4x it is 1280x960 and does not.
  const platform::Desktop laptop{1366, 768, 1366, 740};  // 3x full screen, 3x window
  // 2100 / 240 = 8.75 and 3840 / 320 = 12, so 8x is the largest window.
  const platform::Desktop big{3840, 2160, 3840, 2100};   // 8x window
  const struct {
    const char* what;
    LaunchOptions options;
    DisplaySettings settings;
    const platform::Desktop* desktop;
    DisplayMode mode;
    int scale;
    std::string refusal;
  } cases[] = {
      {"nothing asked: full screen", {}, {}, &laptop, DisplayMode::FullScreen, 3, ""},
      {"the file's window and scale",
       {},
       {DisplayMode::Window, 2},
       &laptop,
       DisplayMode::Window,
       2,
       ""},
      {"the file's scale too big for this desktop: the largest",
       {},
       {DisplayMode::Window, 6},
       &laptop,
       DisplayMode::Window,
       3,
       ""},
      {"--window: the largest that fits the work area",
       {DisplayMode::Window, 0},
       {},
       &big,
       DisplayMode::Window,
       8,
       ""},
      {"--fullscreen over the file's window",
       {DisplayMode::FullScreen, 0},
       {DisplayMode::Window, 2},
       &laptop,
       DisplayMode::FullScreen,
       2,
       ""},
      {"--scale alone asks for a window",
       {std::nullopt, 2},
       {},
       &laptop,
       DisplayMode::Window,
       2,
       ""},
      {"--scale over the file's scale",
       {std::nullopt, 1},
       {DisplayMode::Window, 3},
       &laptop,
       DisplayMode::Window,
       1,
       ""},
      {"--scale that does not fit",
       {std::nullopt, 4},
       {},
       &laptop,
       DisplayMode::Window,
       4,
       "a window at scale 4 (1280x960) does not fit the desktop's work area (1366x740); the "
       "largest that fits is 3"},
      {"no desktop to read: the scale asked for",
       {std::nullopt, 5},
       {},
       nullptr,
       DisplayMode::Window,
       5,
       ""},
      {"no desktop to read, no scale: 2",
       {DisplayMode::Window, 0},
       {},
       nullptr,
       DisplayMode::Window,
       2,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file's scale that does not fit is cut to the largest that fits with no refusal, while a
    // command-line scale is kept and explained; with a null desktop nothing is measured and no
    // scale becomes 2.
    const DisplayChoice choice = chooseDisplay(c.options, c.settings, c.desktop);
    EXPECT_EQ(choice.mode, c.mode);
    EXPECT_EQ(choice.windowScale, c.scale);
    EXPECT_EQ(choice.refusal, c.refusal);
  }
}

}  // namespace
