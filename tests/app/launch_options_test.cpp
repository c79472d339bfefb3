// The command line: the display options, the requests for help and the
// version, what is refused, and the usage text that --help prints.
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

using platform::DisplayMode;

// Puts the program's name in front of the test's words, so that parseLaunchOptions gets argc and
// argv the way main receives them. On refusal, `problem` is filled and nullopt comes back. `args`
// is taken by value, so the insert never changes a case's own vector.
std::optional<LaunchOptions> parse(std::vector<const char*> args, std::string& problem) {
  args.insert(args.begin(), "gizzwick");
  return parseLaunchOptions(int(args.size()), args.data(), problem);
}

// Each case gives the words, the mode expected (nullopt when neither --window nor --fullscreen is
// given) and the scale expected (0 when --scale is absent). Every accepted line must also leave
// the request at Play and `problem` empty.
TEST(LaunchOptions, ReadsTheDisplayOptions) {
  const struct {
    std::vector<const char*> args;
    std::optional<DisplayMode> mode;
    int scale;
  } cases[] = {
      {{}, std::nullopt, 0},
      {{"--window"}, DisplayMode::Window, 0},
      {{"--fullscreen"}, DisplayMode::FullScreen, 0},
      {{"--window", "--fullscreen"}, DisplayMode::FullScreen, 0},  // the last one counts
      {{"--scale", "3"}, std::nullopt, 3},
      {{"--scale=5", "--window"}, DisplayMode::Window, 5},
      {{"--fullscreen", "--scale", "2"}, DisplayMode::FullScreen, 2},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto options = parse(c.args, problem);
    // ASSERT rather than EXPECT, because the checks below dereference `options`; a refusal prints
    // its message here instead.
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->mode, c.mode);
    EXPECT_EQ(options->scale, c.scale);
    EXPECT_EQ(options->request, LaunchRequest::Play);
    EXPECT_EQ(problem, "");
  }
}

// Each refused line must give nullopt and exactly the message shown. A bare "--scale" has no
// following word, so its message lacks the "not" part. 99999999999 is above the largest 32-bit int
// and is refused like any other non-number.
TEST(LaunchOptions, RefusesWhatItDoesNotKnowAndSaysWhat) {
  const struct {
    std::vector<const char*> args;
    const char* problem;
  } cases[] = {
      {{"--windowed"}, "unknown option \"--windowed\""},
      {{"-w"}, "unknown option \"-w\""},
      {{"extra"}, "unknown option \"extra\""},
      {{"--scale"}, "--scale needs a whole number of 1 or more"},
      {{"--scale", "0"}, "--scale needs a whole number of 1 or more, not \"0\""},
      {{"--scale", "-2"}, "--scale needs a whole number of 1 or more, not \"-2\""},
      {{"--scale=3x"}, "--scale needs a whole number of 1 or more, not \"3x\""},
      {{"--scale="}, "--scale needs a whole number of 1 or more, not \"\""},
      {{"--scale", "99999999999"},
       "--scale needs a whole number of 1 or more, not \"99999999999\""},
      // Mistakes before a request for help are still mistakes.
      {{"--bogus", "--help"}, "unknown option \"--bogus\""},
      {{"--scale", "0", "--version"}, "--scale needs a whole number of 1 or more, not \"0\""},
      // --scale takes the next word whatever it is: a forgotten number is
      // named, not turned into a request.
      {{"--scale", "--help"}, "--scale needs a whole number of 1 or more, not \"--help\""},
      // Near misses of the requests are not guessed at.
      {{"--HELP"}, "unknown option \"--HELP\""},
      {{"-help"}, "unknown option \"-help\""},
      {{"--version=1"}, "unknown option \"--version=1\""},
      {{"-v"}, "unknown option \"-v\""},
  };
  for (const auto& c : cases) {
    // Labels a failure with the expected message, since every case runs inside this one test.
    SCOPED_TRACE(c.problem);
    std::string problem;
    EXPECT_FALSE(parse(c.args, problem));
    EXPECT_EQ(problem, c.problem);
  }
}

// A request for help or the version ends the reading at its own place: words after it go
// unchecked, even bogus ones, so whichever request comes first wins. Words before it are still
// checked, as the refusal cases show.
TEST(LaunchOptions, HelpAndVersionEndTheReadingWhereTheyStand) {
  const struct {
    std::vector<const char*> args;
    LaunchRequest request;
  } cases[] = {
      {{"--help"}, LaunchRequest::Help},
      {{"-h"}, LaunchRequest::Help},
      {{"--version"}, LaunchRequest::Version},
      {{"--window", "--scale", "2", "--help"}, LaunchRequest::Help},
      {{"--help", "--bogus"}, LaunchRequest::Help},
      {{"-h", "--scale", "0"}, LaunchRequest::Help},
      {{"--version", "--help"}, LaunchRequest::Version},
      {{"--help", "--version"}, LaunchRequest::Help},
      {{"--fullscreen", "--version", "extra"}, LaunchRequest::Version},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto options = parse(c.args, problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->request, c.request);
    EXPECT_EQ(problem, "");
  }
}

// The options the usage text lists, in its option lines ("  -h, --help ...").
std::set<std::string> optionsInUsage() {
  std::set<std::string> options;
  std::istringstream lines(kUsage);
  // Group 2 is a name: a dash word at the start of the line or after a space or comma. "  -h,
  // --help  ..." gives "-h" and "--help".
  const std::regex option("(^|[ ,])(--?[a-z]+)");
  for (std::string line; std::getline(lines, line);) {
    // Only lines that start with two spaces and a dash are option lines.
    if (line.rfind("  -", 0) != 0) continue;
    // The search starts at 2 to skip the indent, so the names end at the first double space after
    // them and dashes in the description are never taken. With no such gap, npos keeps the whole
    // line.
    const std::string names = line.substr(0, line.find("  ", 2));
    for (std::sregex_iterator it(names.begin(), names.end(), option), end; it != end; ++it)
      options.insert((*it)[2]);
  }
  return options;
}

// Checks both ways: the usage lists exactly these six, and the parser accepts each of them.
// --scale gets "2" because it is refused without a number.
TEST(Usage, ListsEveryOptionTheGameTakesAndNoOther) {
  const std::set<std::string> listed = optionsInUsage();
  EXPECT_EQ(listed, (std::set<std::string>{"--window", "--fullscreen", "--scale", "-h", "--help",
                                           "--version"}));
  for (const std::string& name : listed) {
    SCOPED_TRACE(name);
    std::vector<const char*> args{name.c_str()};
    if (name == "--scale") args.push_back("2");
    std::string problem;
    EXPECT_TRUE(parse(args, problem)) << problem;
  }
}

TEST(Usage, FitsATerminalAndSaysWhereTheKeysAreTold) {
  const std::string usage = kUsage;
  EXPECT_EQ(usage.rfind("usage: gizzwick ", 0), 0u);
  // The check for an empty text comes before back(), which must not be called on an empty string.
  ASSERT_FALSE(usage.empty());
  EXPECT_EQ(usage.back(), '\n');
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_NE(usage.find("gizzwick(6)"), std::string::npos);
}

TEST(Version, IsOneLineOfTheNameAndADottedVersion) {
  // regex_match must match the whole string, so nothing may come before the name or after the
  // newline.
  EXPECT_TRUE(std::regex_match(versionLine(), std::regex("gizzwick [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << versionLine();
}

}  // namespace
