// The five best results and the file "hi.dat" that keeps them between runs.
//
// hi.dat is 35 bytes with nothing around them: for each entry in table order,
// its score as a signed 32-bit little-endian integer, then its three name
// bytes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// A lock that stays with its table: copying a table copies its entries and
// never its lock, so a copy has a lock of its own, free.
class TableLock {
 public:
  TableLock() = default;
  TableLock(const TableLock&) noexcept {}
  TableLock& operator=(const TableLock&) noexcept { return *this; }
  ~TableLock() = default;
  void lock() const { mutex_.lock(); }
  void unlock() const { mutex_.unlock(); }

 private:
  mutable std::mutex mutex_;
};

struct HighScoreTable {
  // Dollars, entry 0 the best; equal scores keep the older one above.
  int32_t scores[5];
  // Entry i's name is names[3i], names[3i + 1], names[3i + 2]; no terminator,
  // and a name read from the file may hold any byte.
  char names[15];
  // Which entries insertScore put in during this run, each under a number of
  // its own (0 for an entry read from the file or built in). A save merges
  // these into the file as it is then, and the numbers keep a later save
  // from putting the same entry in twice.
  uint32_t added[5] = {};
  // The number insertScore gave last; 0 before the first.
  uint32_t lastAdded = 0;
  // A lost display saves the table from whichever thread found it out,
  // maybe while the main thread is putting a score in or a name's letter.
  // Every write in play (insertScore, setNameLetter, and the loads) holds
  // this, and a save copies the table under it (copyHighScores), so that it
  // never writes a table half made. Held for a few copies of bytes only.
  TableLock lock{};
};

// Fills `table` from the file at `path`, with no entry counted as added.
// Never fails:
// - a missing file gives 5000 for every entry, named
//   "KES", "TRU", "NES", "TUD", "IO!";
// - a file that cannot be opened, or is not a file at all (a FIFO, a device),
//   gives the same, and is never waited on;
// - a file shorter than 35 bytes changes only the bytes it has, field by
//   field (a score cut short keeps its missing high bytes); bytes past the
//   35th are ignored;
// - a hard read error gives 10000 for every entry, named
//   "ORV", "ANT", "IST", "EAM", "S!!".
// When the file is there but cannot be read, or cannot be written, one line
// on standard error tells the player that the table will not be saved, and
// why.
void loadHighScores(HighScoreTable& table, const std::string& path);

// Prints "Gizzwick: <what>" on standard error as one line, for what the
// player must know about the high scores' file.
void tellPlayer(const std::string& what);

// Fills `table` with the built-in entries a missing file gives, none counted
// as added: for a run that has no file to keep its scores in.
void useBuiltInHighScores(HighScoreTable& table);

// The saves of one run's table. They take turns, and each remembers which
// added entries the saves before it put in the file, so that a second save
// (a lost display's, after the one at exit) puts none of them in twice.
class HighScoreSaver {
 public:
  // Saves `table` to `path` without losing what another game saved there
  // since this one loaded: the entries this run added go into the table the
  // file holds now, by the rule of insertScore (below an equal score already
  // there). A missing file gets `table` as it stands. The file is written as
  // its 35 bytes, the old one replaced only once the new one is complete, a
  // link followed to its target. A file that cannot be read, or is
  // read-only, is left alone. Any failure leaves the old file whole and is
  // told in one line on standard error. Safe to call from any thread, while
  // another writes the table under its lock: what is saved is a copy of the
  // table made under that lock.
  void save(const HighScoreTable& table, const std::string& path);

 private:
  std::mutex turn_;
  // The added entries put in the file already (under turn_).
  std::vector<uint32_t> saved_;
};

// A copy of `table` made under its lock: whole, whatever another thread is
// writing into it meanwhile.
HighScoreTable copyHighScores(const HighScoreTable& table);

// Puts `letter` at `position` (0 to 2) of entry `entry`'s name, under the
// table's lock.
void setNameLetter(HighScoreTable& table, int entry, int position, char letter);

// True when `score` is strictly greater than at least one entry's score.
bool isHighScore(const HighScoreTable& table, int score);

// Puts `score` in at the first entry it beats, moving that entry and those
// below it down one (the last one drops out), blanks the new entry's name to
// three spaces and counts it as added in this run, all under the table's
// lock. Returns the new entry's rank (0 to 4), or -1 with the table
// unchanged when `score` beats no entry.
int insertScore(HighScoreTable& table, int score);
