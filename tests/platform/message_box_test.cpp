// A message laid out for the library's message box: broken into lines the
// box shows whole, and nothing of it lost.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text with its spaces and newlines taken out: what must reach the
// player whatever the breaks.
std::string printable(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\n') kept += c;
  return kept;
}

// Every line of `text` wrapped at `columns` fits, and every character but
// the spaces at the breaks is there.
void expectWhole(const std::string& text, int columns) {
  SCOPED_TRACE(columns);
  const std::string wrapped = wrapMessage(text, columns);
  EXPECT_EQ(printable(wrapped), printable(text));
  size_t from = 0;
  for (size_t end; (end = wrapped.find('\n', from)) != std::string::npos; from = end + 1)
    EXPECT_LE(end - from, size_t(columns)) << wrapped.substr(from, end - from);
  EXPECT_LE(wrapped.size() - from, size_t(columns));
}

TEST(MessageBox, LinesAreBrokenToFitAndNothingIsLost) {
  struct Case {
    const char* what;
    std::string text;
    int columns;
    std::string wrapped;
  } cases[] = {
      {"a short line", "Error running Gizzwick: out of memory", 60,
       "Error running Gizzwick: out of memory"},
      {"a line of exactly the width", "0123456789", 10, "0123456789"},
      {"a sentence, at its spaces",
       "Error running Gizzwick: Error opening file: sound/toy.wav: a folder, not a file", 40,
       "Error running Gizzwick: Error opening\nfile: sound/toy.wav: a folder, not a\nfile"},
      {"a space just past the width", "abcd efgh ijkl", 9, "abcd efgh\nijkl"},
      {"runs of spaces at a break", "abcd    efgh", 6, "abcd\nefgh"},
      {"a path, after its slashes",
       "Error opening file: /home/someone/.local/share/gizzwick/sound/toy.wav", 24,
       "Error opening file:\n/home/someone/.local/\nshare/gizzwick/sound/\ntoy.wav"},
      {"a path after a short word starts beside it", "looked in /usr/local/share/gizzwick/data", 20,
       "looked in /usr/\nlocal/share/\ngizzwick/data"},
      {"a word with no slash, anywhere", "Gizzwick:0123456789012345678901234", 10,
       "Gizzwick:0\n1234567890\n1234567890\n1234"},
      {"a lone leading slash is no place to break", "/abcdefghijkl", 5, "/abcd\nefghi\njkl"},
      {"newlines kept, blank lines too", "first line\n\nsecond line that is long\n", 12,
       "first line\n\nsecond line\nthat is long\n"},
      {"an indented line that fits", "  indented", 12, "  indented"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrapMessage(c.text, c.columns), c.wrapped);
    expectWhole(c.text, c.columns);
  }
}

// Whatever the width, a real message of the game, with spaces, paths and
// runs of spaces, keeps every character in lines that fit.
TEST(MessageBox, EveryWidthKeepsEveryCharacter) {
  const std::string text =
      "Error running Gizzwick: cannot find the data files; looked in "
      "/home/someone/games/a-folder-with-a-rather-long-name/bin,  "
      "/home/someone/games/a-folder-with-a-rather-long-name/share/gizzwick and\n"
      "/usr/local/share/gizzwick   ";
  for (int columns = 1; columns <= 100; ++columns) expectWhole(text, columns);
}

// Measured under a virtual X server: 60 characters on a screen 640 pixels
// wide, 28 on one of 320; never more than 60, a line easy to read.
TEST(MessageBox, ColumnsFollowTheScreenUpToAReadableLine) {
  struct Case {
    int screenWidth;
    int columns;
  } cases[] = {{320, 28}, {480, 44}, {640, 60}, {1024, 60}, {3840, 60}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    EXPECT_EQ(messageBoxColumns(c.screenWidth), c.columns);
  }
}

}  // namespace
