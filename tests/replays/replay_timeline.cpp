// The timeline of a recorded session: what the player saw, heard and kept,
// against virtual time rather than against frame numbers. Two runs of the
// same session on two versions of the main loop can then be laid side by
// side even when one presents frames the other does not, as happens when
// the sequences that hold a pass for seconds become frames of their own.
//
//   replay_timeline record REPLAY_FILE OUT_TIMELINE [CONVERTED_REPLAY]
//     plays the session through the whole game on the headless double and
//     writes its timeline; with CONVERTED_REPLAY, also the same input keyed
//     by the frames of a loop that presents exactly one frame per 60 Hz tick.
//   replay_timeline compare OLD_TIMELINE NEW_TIMELINE
//     lays two timelines side by side and fails on any difference over one
//     frame, on sequences or sounds that do not pair up, or on another hi.dat.
//
// It reads the game only through what every version of it has: the main
// routine, the double's controls, the font and the list of data files. What
// a frame shows is told by its pixels, with a font of its own.
#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_routine.h"
#include "data/data_files.h"
#include "gfx/bitmap_font.h"
#include "platform/headless.h"

namespace fs = std::filesystem;

namespace {

// One frame of the 60 Hz clock, in the library's timer ticks: the most any
// moment may move between two versions of the loop.
constexpr int64_t kFrameTicks = BPS_TO_TIMER(60);
constexpr int kLogicalWidth = 320;
constexpr int kLogicalHeight = 240;
// The start-up grid's cells, and its white.
constexpr int kGridCell = 16;
constexpr int kWhite16 = 0xFFFF;

double secondsOf(int64_t ticks) { return double(ticks) / headless::kTicksPerSecond; }

double msOf(int64_t ticks) { return 1000.0 * double(ticks) / headless::kTicksPerSecond; }

std::string fixed(double value, int decimals) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

std::string hex64(uint64_t value) {
  std::ostringstream out;
  out << std::hex << std::setw(16) << std::setfill('0') << value;
  return out.str();
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

uint64_t hashBytes(const uint8_t* bytes, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// ---- What a frame shows ------------------------------------------------------

enum class Kind {
  Grid,
  Black,
  Title,
  DayOpening,
  DayPlay,
  DayTally,
  BonusCard,
  BonusPlay,
  BonusTally,
  Pause,
  GameOver,
  NameEntry,
};

const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::Grid:
      return "grid";
    case Kind::Black:
      return "black";
    case Kind::Title:
      return "title";
    case Kind::DayOpening:
      return "day-opening";
    case Kind::DayPlay:
      return "day-play";
    case Kind::DayTally:
      return "day-tally";
    case Kind::BonusCard:
      return "bonus-card";
    case Kind::BonusPlay:
      return "bonus-play";
    case Kind::BonusTally:
      return "bonus-tally";
    case Kind::Pause:
      return "pause";
    case Kind::GameOver:
      return "game-over";
    case Kind::NameEntry:
      return "name-entry";
  }
  return "?";
}

// A line of text as the game draws it at one place in one colour: its
// glyphs' pixels, -1 where the font leaves the picture below showing.
struct TextMark {
  int x = 0, y = 0, width = 0;
  std::vector<int> pixels;
  std::vector<int> glyphColumns;  // the 8-pixel columns that draw anything
  // Whether every glyph must be there. Texts the pointer may pass over need
  // only most of theirs.
  bool whole = true;

  int at(int px, int py) const { return pixels[size_t(py) * width + px]; }
};

TextMark makeMark(const BitmapFont& font, const std::string& text, int x, int y, FontColour colour,
                  bool whole) {
  constexpr int kGlyph = BitmapFont::kGlyphSize;
  TextMark mark;
  mark.x = x;
  mark.y = y;
  mark.width = kGlyph * int(text.size());
  mark.whole = whole;
  BITMAP* cells = create_bitmap(mark.width, kGlyph);
  if (!cells) throw std::runtime_error("out of memory");
  const int mask = bitmap_mask_color(cells);
  clear_to_color(cells, mask);
  font.drawText(cells, text, 0, 0, colour);
  for (int py = 0; py < kGlyph; ++py)
    for (int px = 0; px < mark.width; ++px) {
      int pixel = getpixel(cells, px, py);
      mark.pixels.push_back(pixel == mask ? -1 : pixel);
    }
  destroy_bitmap(cells);
  for (int column = 0; column < int(text.size()); ++column) {
    bool draws = false;
    for (int py = 0; py < kGlyph; ++py)
      for (int px = 0; px < kGlyph; ++px) draws = draws || mark.at(kGlyph * column + px, py) >= 0;
    if (draws) mark.glyphColumns.push_back(column);
  }
  return mark;
}

// A background as the game copies it to the screen, pixel by pixel.
std::vector<int> backgroundPixels(const char* path) {
  BITMAP* picture = load_bmp(path, nullptr);
  if (!picture) throw std::runtime_error(std::string(path) + " does not load");
  std::vector<int> pixels;
  for (int y = 0; y < kLogicalHeight; ++y)
    for (int x = 0; x < kLogicalWidth; ++x) pixels.push_back(getpixel(picture, x, y));
  destroy_bitmap(picture);
  return pixels;
}

class FrameReader {
 public:
  // Needs the game library up, in 16-bit colour, in the data folder: made on
  // the first frame presented. The font is dropped as soon as the marks are
  // drawn, so nothing of ours outlives the game's library.
  FrameReader() : FrameReader(BitmapFont()) {}

  Kind classify(const headless::Frame& f) const {
    if (isGrid(f)) return Kind::Grid;
    if (isBlack(f)) return Kind::Black;
    if (shows(f, nameEntry_)) return Kind::NameEntry;
    if (shows(f, dayComplete_)) return tallyKind(f);
    if (shows(f, gameOver_)) return Kind::GameOver;
    if (shows(f, bonusCard_)) return Kind::BonusCard;
    if (shows(f, ready_)) return Kind::DayOpening;
    if (shows(f, pause_) && blackBesides(f, pause_)) return Kind::Pause;
    if (shows(f, timer_) || shows(f, miss_)) return Kind::DayPlay;
    if (shows(f, catchToys_)) return Kind::BonusPlay;
    return Kind::Title;
  }

 private:
  // The start-up grid alone: white lines every 16 pixels, black between.
  // The title's first frame is drawn over it and is the title's.
  static bool isGrid(const headless::Frame& f) {
    for (int y = 0; y < kLogicalHeight; ++y)
      for (int x = 0; x < kLogicalWidth; ++x) {
        const bool line = x % kGridCell == 0 || y % kGridCell == 0;
        if (f.logicalPixel(x, y) != (line ? kWhite16 : 0)) return false;
      }
    return true;
  }

  static bool isBlack(const headless::Frame& f) {
    if (!f.pixels) return false;
    for (uint16_t pixel : *f.pixels)
      if (pixel != 0) return false;
    return true;
  }

  static bool glyphShown(const headless::Frame& f, const TextMark& mark, int column) {
    constexpr int kGlyph = BitmapFont::kGlyphSize;
    for (int py = 0; py < kGlyph; ++py)
      for (int px = 0; px < kGlyph; ++px) {
        int want = mark.at(kGlyph * column + px, py);
        if (want >= 0 && f.logicalPixel(mark.x + kGlyph * column + px, mark.y + py) != want)
          return false;
      }
    return true;
  }

  static bool shows(const headless::Frame& f, const TextMark& mark) {
    int shown = 0;
    for (int column : mark.glyphColumns) shown += glyphShown(f, mark, column);
    const int all = int(mark.glyphColumns.size());
    return mark.whole ? shown == all : 2 * shown > all;
  }

  // Nothing on the screen but the mark.
  static bool blackBesides(const headless::Frame& f, const TextMark& mark) {
    for (int y = 0; y < kLogicalHeight; ++y)
      for (int x = 0; x < kLogicalWidth; ++x) {
        bool inside = x >= mark.x && x < mark.x + mark.width && y >= mark.y &&
                      y < mark.y + BitmapFont::kGlyphSize;
        if (!inside && f.logicalPixel(x, y) != 0) return false;
      }
    return true;
  }

  // A tally over the shop closes a day, one over the field a bonus round:
  // the background tells, away from the texts; the count's label when the
  // background does not.
  Kind tallyKind(const headless::Frame& f) const {
    int shop = 0, field = 0, samples = 0;
    for (int y = 0; y < kLogicalHeight; y += 3) {
      if (y >= 104 && y < 152) continue;
      for (int x = 0; x < kLogicalWidth; x += 3) {
        int pixel = f.logicalPixel(x, y);
        size_t at = size_t(y) * kLogicalWidth + x;
        shop += pixel == shop_[at];
        field += pixel == field_[at];
        ++samples;
      }
    }
    if (std::max(shop, field) * 2 > samples && shop != field)
      return shop > field ? Kind::DayTally : Kind::BonusTally;
    if (shows(f, sales_)) return Kind::DayTally;
    if (shows(f, caught_)) return Kind::BonusTally;
    return Kind::DayTally;
  }

  explicit FrameReader(const BitmapFont& font)
      : ready_(makeMark(font, "Ready!", 136, 112, Yellow, true)),
        pause_(makeMark(font, "Pause!", 136, 112, Yellow, true)),
        bonusCard_(makeMark(font, "Bonus Round!", 112, 112, Yellow, true)),
        gameOver_(makeMark(font, "Game  Over", 120, 112, Yellow, true)),
        dayComplete_(makeMark(font, "Day  Complete!", 104, 112, Blue, true)),
        sales_(makeMark(font, "Sales x ", 120, 128, Yellow, true)),
        caught_(makeMark(font, "Bonus x ", 120, 128, Yellow, true)),
        nameEntry_(makeMark(font, "Enter Your Name", 100, 32, Red, false)),
        timer_(makeMark(font, "TIMER", 280, 0, Blue, false)),
        miss_(makeMark(font, "MISS", 0, 16, Red, false)),
        catchToys_(makeMark(font, "Catch the Toys!", 100, 232, Yellow, false)),
        shop_(backgroundPixels(data_files::kShopBackground.path)),
        field_(backgroundPixels(data_files::kFieldBackground.path)) {}

  TextMark ready_, pause_, bonusCard_, gameOver_, dayComplete_, sales_, caught_, nameEntry_, timer_,
      miss_, catchToys_;
  std::vector<int> shop_, field_;
};

// ---- The recorded session ----------------------------------------------------

struct InputLine {
  int frame = 0, x = 0, y = 0, buttons = 0, escape = 0;
};

struct ReplayFile {
  std::vector<std::string> comments;
  unsigned seed = 1;
  std::vector<InputLine> inputs;
};

// The format of tests/replays: '#' comments, "seed N", then one line for
// each change of input, "frame x y buttons", with " escape" after it in the
// recordings of whole runs.
ReplayFile readReplayFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  ReplayFile replay;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      replay.comments.push_back(line);
      continue;
    }
    std::istringstream fields(line);
    if (line.rfind("seed ", 0) == 0) {
      std::string word;
      fields >> word >> replay.seed;
      continue;
    }
    InputLine input;
    if (!(fields >> input.frame >> input.x >> input.y >> input.buttons))
      throw std::runtime_error(joined({"not an input line in ", path, ": ", line}));
    if (!(fields >> input.escape)) input.escape = 0;
    replay.inputs.push_back(input);
  }
  return replay;
}

// ---- The timeline ------------------------------------------------------------

struct Segment {
  std::string kind;
  int64_t start = 0, end = 0;
  int frames = 0;
  int firstFrame = 0;
};

struct Sound {
  int64_t start = 0;  // ticks
  std::string event;  // "play" or "stop"
  std::string name;
};

struct Stream {
  int64_t start = 0, stop = -1;
  int frequency = 0, length = 0, bits = 0, channels = 0, fragments = 0, feeds = 0, lateFeeds = 0;
  uint64_t bytes = 0;
  std::string hash;
  std::vector<std::string> buffers;  // the hash of every buffer handed back, in order
};

// A present that did not land on a tick of the 60 Hz clock.
struct OffGrid {
  int frame = 0;
  int64_t ticks = 0;
  std::string kind, before;
};

// Where an input line of the session goes in a loop of one frame per tick.
struct Rekeyed {
  InputLine input;
  int oldFrame = 0;  // the present after which the old run applied it; 0 for none
  int64_t oldTicks = 0;
  int newFrame = 0;
  std::string note;
};

struct Timeline {
  std::string replay;
  unsigned seed = 0;
  int presents = 0;
  int64_t firstLoopTicks = -1;
  int64_t end = 0;
  int exitCode = 0;
  std::string ending;
  std::vector<Segment> segments;
  std::vector<OffGrid> offGrid;
  std::vector<Sound> sounds;
  std::vector<Stream> streams;
  std::string hiDat;
  std::vector<Rekeyed> inputs;
};

void writeSegmentTable(std::ostream& out, const std::vector<Segment>& segments) {
  out << std::left << std::setw(5) << "#" << std::setw(13) << "kind" << std::right << std::setw(11)
      << "start s" << std::setw(11) << "end s" << std::setw(11) << "length s" << std::setw(9)
      << "frames" << std::setw(12) << "start tick" << std::setw(12) << "end tick"
      << "\n";
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    out << std::left << std::setw(5) << i << std::setw(13) << s.kind << std::right << std::setw(11)
        << fixed(secondsOf(s.start), 4) << std::setw(11) << fixed(secondsOf(s.end), 4)
        << std::setw(11) << fixed(secondsOf(s.end - s.start), 4) << std::setw(9) << s.frames
        << std::setw(12) << s.start << std::setw(12) << s.end
        << (s.kind == "black" && s.end - s.start <= kFrameTicks ? "  (sliver)" : "") << "\n";
  }
}

void writeTimeline(const std::string& path, const Timeline& t) {
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "# The timeline of a session played through the whole game on the headless double.\n"
      << "# Times are virtual, in seconds and in timer ticks (" << headless::kTicksPerSecond
      << " a second); a frame of the 60 Hz clock is " << kFrameTicks << " ticks.\n"
      << "replay " << t.replay << "\n"
      << "seed " << t.seed << "\n"
      << "frame-ticks " << kFrameTicks << "\n"
      << "presents " << t.presents << "\n"
      << "first-loop-frame " << t.firstLoopTicks << " " << fixed(secondsOf(t.firstLoopTicks), 4)
      << "\n"
      << "end " << t.end << " " << fixed(secondsOf(t.end), 4) << "\n"
      << "exit " << t.exitCode << "\n";
  if (!t.ending.empty()) out << "ending " << t.ending << "\n";

  out << "\n# What the screen showed, told by its pixels; each lasts until the next.\n"
      << "# segment KIND START-TICKS END-TICKS FRAMES FIRST-FRAME START-S END-S\n";
  for (const Segment& s : t.segments)
    out << "segment " << s.kind << " " << s.start << " " << s.end << " " << s.frames << " "
        << s.firstFrame << " " << fixed(secondsOf(s.start), 4) << " " << fixed(secondsOf(s.end), 4)
        << "\n";
  out << "\n# The same, as a table.\n";
  std::ostringstream table;
  writeSegmentTable(table, t.segments);
  std::istringstream lines(table.str());
  for (std::string line; std::getline(lines, line);) out << "#  " << line << "\n";

  out << "\n# Presents off the 60 Hz clock's ticks (counted from the main loop's first frame).\n"
      << "# offgrid FRAME TICKS PAST-THE-TICK KIND KIND-BEFORE\n";
  for (const OffGrid& o : t.offGrid)
    out << "offgrid " << o.frame << " " << o.ticks << " "
        << (o.ticks - t.firstLoopTicks) % kFrameTicks << " " << o.kind << " " << o.before << "\n";

  out << "\n# Samples played and stopped.\n# sound TICKS SECONDS play|stop NAME\n";
  for (const Sound& s : t.sounds)
    out << "sound " << s.start << " " << fixed(secondsOf(s.start), 4) << " " << s.event << " "
        << s.name << "\n";

  out << "\n# Music streams: what was handed to the driver, buffer by buffer.\n"
      << "# stream INDEX START-TICKS STOP-TICKS START-S STOP-S FREQUENCY LENGTH BITS CHANNELS "
         "FRAGMENTS FEEDS LATE-FEEDS BYTES HASH\n"
      << "# pcm INDEX BUFFER-HASH...\n";
  for (size_t i = 0; i < t.streams.size(); ++i) {
    const Stream& s = t.streams[i];
    out << "stream " << i << " " << s.start << " " << s.stop << " " << fixed(secondsOf(s.start), 4)
        << " " << (s.stop < 0 ? std::string("-") : fixed(secondsOf(s.stop), 4)) << " "
        << s.frequency << " " << s.length << " " << s.bits << " " << s.channels << " "
        << s.fragments << " " << s.feeds << " " << s.lateFeeds << " " << s.bytes << " " << s.hash
        << "\n";
    out << "pcm " << i;
    for (const std::string& b : s.buffers) out << " " << b;
    out << "\n";
  }

  out << "\n# The score file the run left.\nhidat " << (t.hiDat.empty() ? "none" : t.hiDat) << "\n";

  if (!t.inputs.empty()) {
    out << "\n# The session's input lines: the present after which this run applied each, and\n"
        << "# the frame it goes to in a loop that presents one frame on every tick.\n"
        << "# input OLD-FRAME OLD-TICKS NEW-FRAME X Y BUTTONS ESCAPE [NOTE]\n";
    for (const Rekeyed& r : t.inputs)
      out << "input " << r.oldFrame << " " << r.oldTicks << " " << r.newFrame << " " << r.input.x
          << " " << r.input.y << " " << r.input.buttons << " " << r.input.escape
          << (r.note.empty() ? "" : " " + r.note) << "\n";
  }
}

Timeline readTimeline(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Timeline t;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "replay") {
      fields >> t.replay;
    } else if (word == "seed") {
      fields >> t.seed;
    } else if (word == "presents") {
      fields >> t.presents;
    } else if (word == "first-loop-frame") {
      fields >> t.firstLoopTicks;
    } else if (word == "end") {
      fields >> t.end;
    } else if (word == "exit") {
      fields >> t.exitCode;
    } else if (word == "ending") {
      std::getline(fields >> std::ws, t.ending);
    } else if (word == "segment") {
      Segment s;
      fields >> s.kind >> s.start >> s.end >> s.frames >> s.firstFrame;
      t.segments.push_back(s);
    } else if (word == "offgrid") {
      OffGrid o;
      int64_t past = 0;
      fields >> o.frame >> o.ticks >> past >> o.kind >> o.before;
      t.offGrid.push_back(o);
    } else if (word == "sound") {
      Sound s;
      std::string seconds;
      fields >> s.start >> seconds >> s.event >> s.name;
      t.sounds.push_back(s);
    } else if (word == "stream") {
      Stream s;
      size_t index = 0;
      std::string startS, stopS;
      fields >> index >> s.start >> s.stop >> startS >> stopS >> s.frequency >> s.length >>
          s.bits >> s.channels >> s.fragments >> s.feeds >> s.lateFeeds >> s.bytes >> s.hash;
      t.streams.push_back(s);
    } else if (word == "pcm") {
      size_t index = 0;
      fields >> index;
      if (index >= t.streams.size()) throw std::runtime_error("pcm before its stream in " + path);
      for (std::string b; fields >> b;) t.streams[index].buffers.push_back(b);
    } else if (word == "hidat") {
      fields >> t.hiDat;
      if (t.hiDat == "none") t.hiDat.clear();
    }
    if (fields.fail() && word != "pcm" && word != "hidat")
      throw std::runtime_error(joined({"cannot read this line of ", path, ": ", line}));
  }
  return t;
}

// ---- Recording ---------------------------------------------------------------

// A folder holding every data file (as links to the build's) and no hi.dat,
// removed when it goes.
class PlayFolder {
 public:
  PlayFolder() {
    const char* from = std::getenv("GIZZWICK_DATA_DIR");
    const fs::path data = from ? from : GIZZWICK_DATA_DIR;
    std::string pattern = (fs::temp_directory_path() / "gizzwick-timeline-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (const char* file : data_files::kPaths) {
      if (!fs::exists(data / file))
        throw std::runtime_error("no " + (data / file).string() + ": build the data first");
      fs::path target = path_ / file;
      fs::create_directories(target.parent_path());
      fs::create_symlink(fs::absolute(data / file), target);
    }
  }
  ~PlayFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string hexOfFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "";
  std::ostringstream out;
  for (int c; (c = file.get()) != EOF;) out << std::hex << std::setw(2) << std::setfill('0') << c;
  return out.str();
}

struct Present {
  int64_t ticks;
  Kind kind;
};

std::vector<Segment> segmentsOf(const std::vector<Present>& presents, int64_t end) {
  std::vector<Segment> segments;
  for (size_t i = 0; i < presents.size(); ++i) {
    const Present& p = presents[i];
    if (segments.empty() || segments.back().kind != nameOf(p.kind)) {
      if (!segments.empty()) segments.back().end = p.ticks;
      segments.push_back({nameOf(p.kind), p.ticks, end, 0, int(i) + 1});
    }
    ++segments.back().frames;
  }
  return segments;
}

int risingEdges(const std::vector<int>& states) {
  int edges = 0;
  for (size_t i = 1; i < states.size(); ++i) edges += !(states[i - 1] & 1) && (states[i] & 1);
  return edges;
}

// The frame of a loop that presents once per tick, from the main loop's
// first frame (2) on, at which an input the old run applied after a present
// at `ticks` must be applied. The pass of tick k reads what the presents
// before it set, so a present between ticks k and k+1 (after a wait ended
// off the clock) hands its input to the present of tick k: the pass of tick
// k+1 is the first to see it in both runs.
int newFrameOf(int oldFrame, int64_t ticks, int64_t firstLoopTicks) {
  if (oldFrame <= 1) return 1;
  int64_t since = ticks - firstLoopTicks;
  int64_t ticksIn = since >= 0 ? since / kFrameTicks : -((-since + kFrameTicks - 1) / kFrameTicks);
  return 2 + int(ticksIn);
}

// Re-keys the inputs. Lines that land on the same new frame are kept, in
// order; the reader applies the last. When that would hide a press of the
// button or of Escape that the old run saw (down then up again within one
// new frame), the later line moves to the next frame so the press is kept.
void rekey(Timeline& t, const std::vector<InputLine>& inputs, const std::vector<int>& appliedAt,
           const std::vector<int64_t>& presentTicks) {
  const int64_t lastTicks = presentTicks.empty() ? 0 : presentTicks.back();
  int lastNew = 0;
  InputLine before;  // what was applied at the last new frame before the current one
  std::vector<InputLine> group;
  for (size_t i = 0; i < inputs.size(); ++i) {
    Rekeyed r;
    r.input = inputs[i];
    r.oldFrame = appliedAt[i];
    if (r.oldFrame > 0) {
      r.oldTicks = presentTicks[size_t(r.oldFrame) - 1];
    } else {
      // Never applied: the run ended first. It keeps its distance from the
      // last present, a tick a frame.
      r.oldTicks = lastTicks + int64_t(inputs[i].frame - t.presents) * kFrameTicks;
      r.note = "not-applied";
    }
    r.newFrame =
        newFrameOf(r.oldFrame > 0 ? r.oldFrame : inputs[i].frame, r.oldTicks, t.firstLoopTicks);
    if (r.newFrame < lastNew) r.newFrame = lastNew;
    if (r.newFrame == lastNew && !group.empty()) {
      std::vector<int> buttons{before.buttons}, escapes{before.escape};
      for (const InputLine& g : group) {
        buttons.push_back(g.buttons);
        escapes.push_back(g.escape);
      }
      buttons.push_back(r.input.buttons);
      escapes.push_back(r.input.escape);
      bool loses = risingEdges(buttons) > risingEdges({before.buttons, r.input.buttons}) ||
                   risingEdges(escapes) > risingEdges({before.escape, r.input.escape});
      if (loses) {
        r.note += std::string(r.note.empty() ? "" : ",") + "moved-to-keep-a-press";
        before = group.back();
        group.clear();
        ++r.newFrame;
      } else {
        r.note += std::string(r.note.empty() ? "" : ",") + "shares-a-frame";
      }
    } else if (r.newFrame != lastNew) {
      if (!group.empty()) before = group.back();
      group.clear();
    }
    group.push_back(r.input);
    lastNew = r.newFrame;
    t.inputs.push_back(r);
  }
}

void writeConvertedReplay(const std::string& path, const ReplayFile& replay, const Timeline& t) {
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path);
  for (const std::string& comment : replay.comments) out << comment << "\n";
  out << "# Keyed by frames presented one on each 60 Hz tick, from the main loop's first\n"
      << "# frame (2) on; frame 1 is the start-up grid.\n"
      << "seed " << replay.seed << "\n";
  for (const Rekeyed& r : t.inputs)
    out << r.newFrame << " " << r.input.x << " " << r.input.y << " " << r.input.buttons << " "
        << r.input.escape << "\n";
}

int record(const std::string& replayPath, const std::string& timelinePath,
           const std::string& convertedPath) {
  const ReplayFile replay = readReplayFile(replayPath);
  if (replay.inputs.empty()) throw std::runtime_error(replayPath + " holds no input");
  PlayFolder folder;

  headless::reset();
  headless::setTimeLimit(3600);
  headless::setKeptPictures(1);

  std::unique_ptr<FrameReader> reader;
  std::vector<Present> presents;
  std::vector<int64_t> presentTicks;
  std::vector<int> appliedAt(replay.inputs.size(), 0);
  size_t next = 0;
  InputLine input;
  headless::onPresent([&](const headless::Frame& f) {
    if (!reader) reader = std::make_unique<FrameReader>();
    presents.push_back({f.ticks, reader->classify(f)});
    presentTicks.push_back(f.ticks);
    const int frame = int(presents.size());
    while (next < replay.inputs.size() && replay.inputs[next].frame <= frame) {
      appliedAt[next] = frame;
      input = replay.inputs[next++];
    }
    headless::setMouse(input.x, input.y);
    headless::setMouseButtons(input.buttons);
    headless::setKey(KEY_ESC, input.escape);
  });

  Timeline t;
  t.replay = fs::path(replayPath).filename().string();
  t.seed = replay.seed;
  {
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    try {
      t.exitCode = runGizzwick(replay.seed);
    } catch (const headless::TimeLimitExceeded& e) {
      t.exitCode = -2;
      t.ending = e.what();
    } catch (const headless::ProgramEnded& e) {
      t.exitCode = e.exitCode;
      t.ending = "the program ended on the spot";
    }
    fs::current_path(previous);
  }
  headless::onPresent(nullptr);

  t.presents = int(presents.size());
  t.end = headless::nowTicks();
  t.firstLoopTicks = presents.size() > 1 ? presents[1].ticks : 0;
  t.segments = segmentsOf(presents, t.end);
  for (size_t i = 1; i < presents.size(); ++i) {
    if ((presents[i].ticks - t.firstLoopTicks) % kFrameTicks == 0) continue;
    t.offGrid.push_back(
        {int(i) + 1, presents[i].ticks, nameOf(presents[i].kind), nameOf(presents[i - 1].kind)});
  }
  for (const headless::SoundEvent& e : headless::soundEvents())
    t.sounds.push_back({e.ticks, e.kind == headless::SoundEvent::Play ? "play" : "stop", e.name});
  for (const headless::StreamRecord& r : headless::streams()) {
    Stream s;
    s.start = r.startTicks;
    s.stop = r.stopTicks;
    s.frequency = r.frequency;
    s.length = r.length;
    s.bits = r.bits;
    s.channels = r.stereo ? 2 : 1;
    s.fragments = r.fragments;
    s.feeds = r.feeds;
    s.lateFeeds = r.lateFeeds;
    s.bytes = r.pcm.size();
    s.hash = hex64(hashBytes(r.pcm.data(), r.pcm.size()));
    const size_t bufferBytes = size_t(r.length) * size_t(s.channels) * size_t(r.bits / 8);
    for (size_t at = 0; bufferBytes > 0 && at < r.pcm.size(); at += bufferBytes)
      s.buffers.push_back(
          hex64(hashBytes(r.pcm.data() + at, std::min(bufferBytes, r.pcm.size() - at))));
    t.streams.push_back(s);
  }
  t.hiDat = hexOfFile(folder.path() / "hi.dat");
  rekey(t, replay.inputs, appliedAt, presentTicks);

  writeTimeline(timelinePath, t);
  if (!convertedPath.empty()) writeConvertedReplay(convertedPath, replay, t);

  std::cout << t.replay << " (seed " << t.seed << "): " << t.presents << " presents, exit "
            << t.exitCode << (t.ending.empty() ? "" : " (" + t.ending + ")") << ", ended at "
            << fixed(secondsOf(t.end), 4) << " s\n\n";
  writeSegmentTable(std::cout, t.segments);
  std::cout << "\n"
            << t.offGrid.size() << " presents off the 60 Hz ticks; " << t.sounds.size()
            << " sound events; " << t.streams.size() << " music streams\n";
  int shared = 0, moved = 0;
  for (const Rekeyed& r : t.inputs) {
    shared += r.note.find("shares-a-frame") != std::string::npos;
    moved += r.note.find("moved-to-keep-a-press") != std::string::npos;
  }
  if (!convertedPath.empty())
    std::cout << "converted input: " << t.inputs.size() << " lines, " << shared
              << " sharing a frame with the line before, " << moved << " moved to keep a press\n";
  return t.exitCode == -2 ? 1 : 0;
}

// ---- Comparing ---------------------------------------------------------------

// The segments with black slivers of up to one frame left out (a pass that
// ended after a wait shows a cleared buffer until the next tick; a loop
// without waits has no such moment), and what they split joined again.
std::vector<Segment> withoutSlivers(const std::vector<Segment>& segments,
                                    std::vector<Segment>& slivers) {
  std::vector<Segment> kept;
  for (const Segment& s : segments) {
    if (s.kind == "black" && s.end - s.start <= kFrameTicks) {
      slivers.push_back(s);
      continue;
    }
    if (!kept.empty() && kept.back().kind == s.kind) {
      kept.back().end = s.end;
      kept.back().frames += s.frames;
      continue;
    }
    if (!kept.empty()) kept.back().end = s.start;
    kept.push_back(s);
  }
  return kept;
}

std::string diffMs(int64_t a, int64_t b) {
  std::string text = fixed(msOf(b - a), 2);
  if (text[0] != '-') text = "+" + text;
  return text;
}

class Verdict {
 public:
  void fail(const std::string& why) {
    if (reasons_.size() < kShown) reasons_.push_back(why);
    ++failures_;
  }
  bool failed() const { return failures_ > 0; }
  void report(std::ostream& out) const {
    if (!failed()) {
      out << "PASS: every sequence, sound and stream within one frame ("
          << fixed(msOf(kFrameTicks), 1) << " ms), hi.dat the same\n";
      return;
    }
    out << "FAIL: " << failures_ << " difference" << (failures_ == 1 ? "" : "s") << "\n";
    for (const std::string& r : reasons_) out << "  " << r << "\n";
    if (failures_ > int(reasons_.size()))
      out << "  ... and " << failures_ - int(reasons_.size()) << " more\n";
  }

 private:
  static constexpr size_t kShown = 40;
  std::vector<std::string> reasons_;
  int failures_ = 0;
};

bool tooFar(int64_t a, int64_t b) { return std::llabs(b - a) > kFrameTicks; }

std::string timeCell(int64_t ticks, bool present) {
  return present ? fixed(secondsOf(ticks), 4) : std::string("-");
}

// A row of a side-by-side table: an item of each timeline, or of only one
// (-1 for the other).
struct Pairing {
  int old = -1, now = -1;
};

// Lines the items of two timelines up in order, as a diff does: alike items
// pair, preferably those within a frame of each other, and an item with no
// partner gets a row of its own, so that one extra or missing sequence does
// not throw every pair after it out of step.
template <class Item, class Alike>
std::vector<Pairing> align(const std::vector<Item>& a, const std::vector<Item>& b, Alike alike) {
  constexpr int kAlone = 2, kNear = 0, kFar = 3, kNever = 1 << 28;
  const size_t n = a.size(), m = b.size();
  std::vector<int> cost((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> int& { return cost[i * (m + 1) + j]; };
  auto pairCost = [&](size_t i, size_t j) {
    if (!alike(a[i], b[j])) return kNever;
    return tooFar(a[i].start, b[j].start) ? kFar : kNear;
  };
  for (size_t i = n + 1; i-- > 0;)
    for (size_t j = m + 1; j-- > 0;) {
      if (i == n && j == m) continue;
      int best = kNever;
      if (i < n && j < m && pairCost(i, j) < kNever) best = pairCost(i, j) + at(i + 1, j + 1);
      if (i < n) best = std::min(best, kAlone + at(i + 1, j));
      if (j < m) best = std::min(best, kAlone + at(i, j + 1));
      at(i, j) = best;
    }
  std::vector<Pairing> rows;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && pairCost(i, j) < kNever &&
        at(i, j) == pairCost(i, j) + at(i + 1, j + 1)) {
      rows.push_back({int(i++), int(j++)});
    } else if (i < n && at(i, j) == kAlone + at(i + 1, j)) {
      rows.push_back({int(i++), -1});
    } else {
      rows.push_back({-1, int(j++)});
    }
  }
  return rows;
}

std::string onlyIn(const Pairing& p) {
  return std::string("only in the ") + (p.now < 0 ? "old" : "new") + " timeline";
}

void compareSegments(const Timeline& a, const Timeline& b, Verdict& verdict) {
  std::vector<Segment> slivers[2];
  const std::vector<Segment> old = withoutSlivers(a.segments, slivers[0]);
  const std::vector<Segment> now = withoutSlivers(b.segments, slivers[1]);
  std::cout << "Sequences (black slivers of up to one frame left out)\n"
            << std::left << std::setw(8) << "old/new" << std::setw(13) << "kind" << std::right
            << std::setw(11) << "old start" << std::setw(11) << "new start" << std::setw(10)
            << "diff ms" << std::setw(11) << "old end" << std::setw(11) << "new end"
            << std::setw(10) << "diff ms" << std::setw(8) << "frames" << std::setw(8) << "frames"
            << "\n";
  const auto rows =
      align(old, now, [](const Segment& x, const Segment& y) { return x.kind == y.kind; });
  for (const Pairing& p : rows) {
    const bool hasOld = p.old >= 0, hasNew = p.now >= 0;
    const Segment o = hasOld ? old[size_t(p.old)] : Segment{};
    const Segment n = hasNew ? now[size_t(p.now)] : Segment{};
    const std::string kind = hasOld ? o.kind : n.kind;
    const std::string label = "sequence " + (hasOld ? std::to_string(p.old) : "-") + "/" +
                              (hasNew ? std::to_string(p.now) : "-") + " (" + kind + ")";
    std::string mark;
    if (!hasOld || !hasNew) {
      mark = "  << " + onlyIn(p);
      verdict.fail(label + " at " + fixed(secondsOf(hasOld ? o.start : n.start), 4) + " s is " +
                   onlyIn(p));
    } else {
      if (tooFar(o.start, n.start)) {
        mark += "  << start";
        verdict.fail(label + " starts " + diffMs(o.start, n.start) + " ms from the old start");
      }
      if (tooFar(o.end, n.end)) {
        mark += "  << end";
        verdict.fail(label + " ends " + diffMs(o.end, n.end) + " ms from the old end");
      }
    }
    std::cout << std::left << std::setw(8)
              << ((hasOld ? std::to_string(p.old) : "-") + "/" +
                  (hasNew ? std::to_string(p.now) : "-"))
              << std::setw(13) << kind << std::right << std::setw(11) << timeCell(o.start, hasOld)
              << std::setw(11) << timeCell(n.start, hasNew) << std::setw(10)
              << (hasOld && hasNew ? diffMs(o.start, n.start) : "-") << std::setw(11)
              << timeCell(o.end, hasOld) << std::setw(11) << timeCell(n.end, hasNew)
              << std::setw(10) << (hasOld && hasNew ? diffMs(o.end, n.end) : "-") << std::setw(8)
              << (hasOld ? std::to_string(o.frames) : "-") << std::setw(8)
              << (hasNew ? std::to_string(n.frames) : "-") << mark << "\n";
  }
  for (int side = 0; side < 2; ++side) {
    std::cout << "black slivers left out of the " << (side == 0 ? "old" : "new")
              << " timeline: " << slivers[side].size();
    for (size_t i = 0; i < slivers[side].size() && i < 12; ++i)
      std::cout << (i == 0 ? " (at " : ", ") << fixed(secondsOf(slivers[side][i].start), 4)
                << " for " << fixed(msOf(slivers[side][i].end - slivers[side][i].start), 2)
                << " ms";
    std::cout << (slivers[side].empty() ? "" : slivers[side].size() > 12 ? ", ...)" : ")") << "\n";
  }
}

void compareSounds(const Timeline& a, const Timeline& b, Verdict& verdict) {
  std::cout << "\nSounds\n"
            << std::left << std::setw(10) << "old/new" << std::right << std::setw(11) << "old s"
            << std::setw(11) << "new s" << std::setw(10) << "diff ms"
            << "  " << std::left << std::setw(6) << "event"
            << "name\n";
  const auto rows = align(a.sounds, b.sounds, [](const Sound& x, const Sound& y) {
    return x.event == y.event && x.name == y.name;
  });
  for (const Pairing& p : rows) {
    const bool hasOld = p.old >= 0, hasNew = p.now >= 0;
    const Sound o = hasOld ? a.sounds[size_t(p.old)] : Sound{};
    const Sound n = hasNew ? b.sounds[size_t(p.now)] : Sound{};
    const std::string what = hasOld ? o.event : n.event, name = hasOld ? o.name : n.name;
    const std::string label =
        joined({"sound ", hasOld ? std::to_string(p.old) : "-", "/",
                hasNew ? std::to_string(p.now) : "-", " (", what, " ", name, ")"});
    std::string mark;
    if (!hasOld || !hasNew) {
      mark = "  << " + onlyIn(p);
      verdict.fail(label + " at " + fixed(secondsOf(hasOld ? o.start : n.start), 4) + " s is " +
                   onlyIn(p));
    } else if (tooFar(o.start, n.start)) {
      mark = "  << time";
      verdict.fail(label + " comes " + diffMs(o.start, n.start) + " ms from the old time");
    }
    std::cout << std::left << std::setw(10)
              << ((hasOld ? std::to_string(p.old) : "-") + "/" +
                  (hasNew ? std::to_string(p.now) : "-"))
              << std::right << std::setw(11) << timeCell(o.start, hasOld) << std::setw(11)
              << timeCell(n.start, hasNew) << std::setw(10)
              << (hasOld && hasNew ? diffMs(o.start, n.start) : "-") << "  " << std::left
              << std::setw(6) << what << name << mark << "\n"
              << std::right;
  }
}

// How much of two streams' PCM agrees: buffers alike from the start.
size_t buffersAlike(const Stream& a, const Stream& b) {
  size_t i = 0;
  while (i < a.buffers.size() && i < b.buffers.size() && a.buffers[i] == b.buffers[i]) ++i;
  return i;
}

void compareStreams(const Timeline& a, const Timeline& b, Verdict& verdict) {
  std::cout << "\nMusic streams\n"
            << std::left << std::setw(4) << "#" << std::right << std::setw(11) << "old start"
            << std::setw(11) << "new start" << std::setw(10) << "diff ms" << std::setw(11)
            << "old stop" << std::setw(11) << "new stop" << std::setw(10) << "diff ms"
            << std::setw(7) << "Hz" << std::setw(12) << "late feeds"
            << "  PCM\n";
  const size_t count = std::max(a.streams.size(), b.streams.size());
  for (size_t i = 0; i < count; ++i) {
    const bool hasOld = i < a.streams.size(), hasNew = i < b.streams.size();
    const std::string label = "stream " + std::to_string(i);
    if (!hasOld || !hasNew) {
      verdict.fail(label + " is only in the " + (hasOld ? "old" : "new") + " timeline");
      const Stream& s = hasOld ? a.streams[i] : b.streams[i];
      std::cout << std::left << std::setw(4) << i << std::right << std::setw(11)
                << timeCell(s.start, hasOld) << std::setw(11) << timeCell(s.start, hasNew)
                << "  << only in the " << (hasOld ? "old" : "new") << " timeline\n";
      continue;
    }
    const Stream &o = a.streams[i], &n = b.streams[i];
    std::string marks, pcm;
    if (tooFar(o.start, n.start)) {
      marks += "  << start";
      verdict.fail(label + " starts " + diffMs(o.start, n.start) + " ms from the old start");
    }
    if ((o.stop < 0) != (n.stop < 0) || (o.stop >= 0 && tooFar(o.stop, n.stop))) {
      marks += "  << stop";
      verdict.fail(label + " stops at another time");
    }
    if (o.frequency != n.frequency || o.length != n.length || o.bits != n.bits ||
        o.channels != n.channels) {
      marks += "  << format";
      verdict.fail(label + " plays in another format");
    }
    if (o.lateFeeds != n.lateFeeds) {
      marks += "  << late feeds";
      verdict.fail(label + " was fed late " + std::to_string(n.lateFeeds) +
                   " times in the new timeline, " + std::to_string(o.lateFeeds) + " in the old");
    }
    if (o.hash == n.hash && o.bytes == n.bytes && o.buffers == n.buffers) {
      pcm = "same (" + std::to_string(o.buffers.size()) + " buffers)";
    } else {
      const size_t alike = buffersAlike(o, n);
      const size_t shorter = std::min(o.buffers.size(), n.buffers.size());
      const size_t longer = std::max(o.buffers.size(), n.buffers.size());
      if (alike < shorter) {
        pcm = "differs from buffer " + std::to_string(alike);
        marks += "  << PCM";
        verdict.fail(label + "'s PCM differs from buffer " + std::to_string(alike));
      } else {
        // The same music cut off at another buffer: a stop a frame later
        // may hand out one buffer more. More than a frame's worth of music
        // beyond one buffer is a real difference.
        const double extraMs = 1000.0 * double(longer - shorter) * o.length / o.frequency;
        const double bufferMs = 1000.0 * o.length / o.frequency;
        pcm = "same for " + std::to_string(shorter) + " buffers, then " +
              std::to_string(longer - shorter) + " more in the " +
              (o.buffers.size() > n.buffers.size() ? "old" : "new") + " (" + fixed(extraMs, 1) +
              " ms)";
        if (extraMs > bufferMs + msOf(kFrameTicks)) {
          marks += "  << PCM length";
          verdict.fail(joined({label, "'s PCM ", pcm}));
        }
      }
    }
    std::cout << std::left << std::setw(4) << i << std::right << std::setw(11)
              << fixed(secondsOf(o.start), 4) << std::setw(11) << fixed(secondsOf(n.start), 4)
              << std::setw(10) << diffMs(o.start, n.start) << std::setw(11)
              << (o.stop < 0 ? "-" : fixed(secondsOf(o.stop), 4)) << std::setw(11)
              << (n.stop < 0 ? "-" : fixed(secondsOf(n.stop), 4)) << std::setw(10)
              << (o.stop < 0 || n.stop < 0 ? "-" : diffMs(o.stop, n.stop)) << std::setw(7)
              << o.frequency << std::setw(12)
              << (std::to_string(o.lateFeeds) + "/" + std::to_string(n.lateFeeds)) << "  " << pcm
              << marks << "\n";
  }
}

int compare(const std::string& oldPath, const std::string& newPath) {
  const Timeline a = readTimeline(oldPath), b = readTimeline(newPath);
  Verdict verdict;
  std::cout << "old: " << oldPath << " (" << a.replay << ", " << a.presents << " presents)\n"
            << "new: " << newPath << " (" << b.replay << ", " << b.presents << " presents)\n"
            << "one frame: " << kFrameTicks << " ticks, " << fixed(msOf(kFrameTicks), 2)
            << " ms\n\n";
  if (a.seed != b.seed) verdict.fail("the seeds differ");
  compareSegments(a, b, verdict);
  compareSounds(a, b, verdict);
  compareStreams(a, b, verdict);
  std::cout << "\nhi.dat: " << (a.hiDat == b.hiDat ? "the same" : "DIFFERS") << "\n";
  if (a.hiDat != b.hiDat) {
    std::cout << "  old " << (a.hiDat.empty() ? "none" : a.hiDat) << "\n  new "
              << (b.hiDat.empty() ? "none" : b.hiDat) << "\n";
    verdict.fail("hi.dat differs");
  }
  std::cout << "exit: " << a.exitCode << " / " << b.exitCode << "\n";
  if (a.exitCode != b.exitCode) verdict.fail("the exit codes differ");
  std::cout << "end: " << fixed(secondsOf(a.end), 4) << " / " << fixed(secondsOf(b.end), 4) << " ("
            << diffMs(a.end, b.end) << " ms)\n\n";
  if (tooFar(a.end, b.end)) verdict.fail("the runs end " + diffMs(a.end, b.end) + " ms apart");
  verdict.report(std::cout);
  return verdict.failed() ? 1 : 0;
}

int usage() {
  std::cerr << "usage: replay_timeline record REPLAY_FILE OUT_TIMELINE [CONVERTED_REPLAY]\n"
            << "       replay_timeline compare OLD_TIMELINE NEW_TIMELINE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args.size() <= 4 && args[0] == "record")
      return record(args[1], args[2], args.size() == 4 ? args[3] : "");
    if (args.size() == 3 && args[0] == "compare") return compare(args[1], args[2]);
  } catch (const std::exception& e) {
    std::cerr << "replay_timeline: " << e.what() << "\n";
    return 2;
  } catch (const std::string& message) {
    std::cerr << "replay_timeline: " << message << "\n";
    return 2;
  }
  return usage();
}
