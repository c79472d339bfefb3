#include "platform/message_box.h"

#include <algorithm>

namespace {

// What the message program shows on its default font, measured under a
// virtual X server at several screen widths: each character takes 7 pixels,
// the box is 32 pixels wider than its longest line, and it grows no wider
// than seven tenths of the screen plus 10 pixels. On a screen 640 pixels
// wide that is 60 characters; 61 lose a pixel of the last.
constexpr int kCharacterWidth = 7;
constexpr int kBoxBeyondText = 32;
constexpr int kWidestBoxTenths = 7;
constexpr int kWidestBoxBeyond = 10;
// The most a line holds whatever the screen: what a 640-pixel screen
// shows, which leaves room to spare on a larger one should the player's
// desktop give the box a larger font.
constexpr int kMostColumns = 60;

// Where the part of `line` from `from` on, longer than `columns`, is
// broken: returns the end of the piece that stays on this line, and sets
// `next` to where the rest starts.
size_t breakAt(const std::string& line, size_t from, size_t columns, size_t& next) {
  const size_t limit = from + columns;
  const size_t text = line.find_first_not_of(' ', from);
  // The last space that ends a piece with text in it; one at `limit` ends a
  // piece that fits exactly.
  size_t space = std::string::npos;
  for (size_t at = limit; text != std::string::npos && at > text; --at) {
    if (line[at] == ' ') {
      space = at;
      break;
    }
  }
  // Where the word to break begins: a slash is no place to break it just
  // after its first character.
  size_t wordFrom = from;
  if (space != std::string::npos) {
    const size_t word = line.find_first_not_of(' ', space);
    // A word after the space that takes more than a line (a path) is
    // broken anyway: it starts on this line if one of its slashes fits.
    bool slashFits = false;
    if (word != std::string::npos && std::min(line.find(' ', word), line.size()) - word > columns) {
      wordFrom = word;
      for (size_t at = wordFrom + 1; at < limit && !slashFits; ++at) slashFits = line[at] == '/';
    }
    if (!slashFits) {
      size_t end = space;
      while (line[end - 1] == ' ') --end;
      next = word == std::string::npos ? line.size() : word;
      return end;
    }
  }
  // A word longer than a line: after its last slash that fits, or else as
  // much of it as fits.
  for (size_t at = limit - 1; at > wordFrom; --at) {
    if (line[at] != '/') continue;
    next = at + 1;
    return next;
  }
  next = limit;
  return limit;
}

void wrapLine(const std::string& line, size_t columns, std::string& out) {
  size_t from = 0;
  while (line.size() - from > columns) {
    size_t next = 0;
    const size_t end = breakAt(line, from, columns, next);
    out.append(line, from, end - from);
    out += '\n';
    from = next;
  }
  out.append(line, from, std::string::npos);
}

}  // namespace

std::string wrapMessage(const std::string& text, int columns) {
  const size_t width = size_t(std::max(columns, 1));
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('\n', from);
    wrapLine(text.substr(from, end == std::string::npos ? std::string::npos : end - from), width,
             out);
    if (end == std::string::npos) break;
    out += '\n';
    from = end + 1;
  }
  return out;
}

int messageBoxColumns(int screenWidth) {
  const int widestBox = screenWidth * kWidestBoxTenths / 10 + kWidestBoxBeyond;
  return std::clamp((widestBox - kBoxBeyondText) / kCharacterWidth, 1, kMostColumns);
}
