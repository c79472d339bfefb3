/*
 * Reads asset text into numbered, comment-stripped lines and parses their words, reporting every
 * fault as a BakeError that names the file and line. readLines keeps the original line numbers
 * even though it drops blank lines, so SourceLine::fail can point at the right place. takeOptions
 * cuts the trailing key=value words off a line. The Options lookups and parse helpers then read
 * those words.
 */
#include "tools/baker/text_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bake {

void SourceLine::fail(const std::string& message) const {
  throw BakeError(file + ":" + std::to_string(number) + ": " + message);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The file is read as binary so its bytes are unchanged; readLines removes any '\r' later.
  if (!in) throw BakeError(path + ": cannot be read");
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<SourceLine> readLines(const std::string& path) {
  std::vector<SourceLine> lines;
  std::istringstream in(readFile(path));
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment-only lines are counted before being skipped, so numbers match the file.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      bool startsWord = i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t';
      bool endsWord = i + 1 == raw.size() || raw[i + 1] == ' ' || raw[i + 1] == '\t';
      // For example, "K black # ink" becomes "K black", while "#ff8800" and "##" are kept.
      if (raw[i] == '#' && startsWord && endsWord) {
        raw.erase(i);
        break;
      }
    }
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
    // Leading blanks are kept in the stored text; only all-blank lines are dropped.
    if (raw.find_first_not_of(" \t") == std::string::npos) continue;
    lines.push_back({path, number, raw});
  }
  return lines;
}

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

double parseNumber(const SourceLine& line, const std::string& word) {
  char* end = nullptr;
  double value = std::strtod(word.c_str(), &end);
  // The whole word must be consumed, so "4x" fails; the empty check stops an empty word from
  // counting as 0.
  if (word.empty() || *end != '\0') line.fail("'" + word + "' is not a number");
  return value;
}

int parseInt(const SourceLine& line, const std::string& word) {
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0') line.fail("'" + word + "' is not a whole number");
  return static_cast<int>(value);
}

double parseFraction(const SourceLine& line, const std::string& word) {
  auto slash = word.find('/');
  // For example, "3/4" gives 0.75; "1/2/3" fails because "2/3" is not a number.
  if (slash == std::string::npos) return parseNumber(line, word);
  double top = parseNumber(line, word.substr(0, slash));
  double bottom = parseNumber(line, word.substr(slash + 1));
  if (bottom == 0) line.fail("'" + word + "' divides by zero");
  return top / bottom;
}

double Options::number(const SourceLine& line, const std::string& key, double fallback) const {
  for (const auto& [k, v] : items)
    if (k == key) return parseNumber(line, v);
  return fallback;
}

std::string Options::text(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : items)
    if (k == key) return v;
  return fallback;
}

void Options::allowOnly(const SourceLine& line, const std::vector<std::string>& keys) const {
  for (const auto& item : items) {
    bool known = false;
    for (const auto& key : keys) known = known || key == item.first;
    if (!known) line.fail("unknown option '" + item.first + "'");
  }
}

Options takeOptions(const SourceLine& line, std::vector<std::string>& words) {
  Options options;
  std::size_t plain = words.size();
  while (plain > 0 && words[plain - 1].find('=') != std::string::npos) --plain;
  for (std::size_t i = plain; i < words.size(); ++i) {
    auto eq = words[i].find('=');
    // The split is at the first '=', so "=5" and "vol=" both fail.
    if (eq == 0 || eq + 1 == words[i].size())
      line.fail("option '" + words[i] + "' needs key=value");
    options.items.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
  }
  // For example, in "note a=1 C4" the last word has no '=', so "a=1" is caught here.
  for (std::size_t i = 0; i < plain; ++i)
    if (words[i].find('=') != std::string::npos)
      line.fail("options must come after the other words");
  // The caller's words lose their options, leaving only the plain words.
  words.resize(plain);
  return options;
}

}  // namespace bake
