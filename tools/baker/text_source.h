// Line-oriented reading of the asset text files, with error positions.
//
// Every asset format is a list of lines; "# " starts a comment, blank lines are
// ignored, and a fault is reported as "file:line: message" so a typo in a grid
// or a score points straight at the line to fix.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace bake {

// Thrown for any fault in an asset or in writing an output; what() is ready to print.
class BakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourceLine {
  std::string file;  // path as given to the reader, for messages
  int number = 0;    // 1-based
  std::string text;  // comment and trailing blanks removed

  // Throws a BakeError pointing at this line.
  [[noreturn]] void fail(const std::string& message) const;
};

// Reads a whole file; throws BakeError when it cannot be read.
std::string readFile(const std::string& path);

// The non-empty lines of a file with comments stripped. A comment is a '#'
// standing alone as a word ("# like this"), so '#' as a grid character and
// "#ff8800" colour values are kept.
std::vector<SourceLine> readLines(const std::string& path);

// Splits on blanks (spaces and tabs).
std::vector<std::string> splitWords(const std::string& text);

// Parses a whole word as a number, or reports it against the line.
double parseNumber(const SourceLine& line, const std::string& word);
int parseInt(const SourceLine& line, const std::string& word);

// Parses a beat length such as "1", "0.5", "3/4" or "1/3".
double parseFraction(const SourceLine& line, const std::string& word);

// Options written as key=value after the fixed words of a line.
struct Options {
  std::vector<std::pair<std::string, std::string>> items;

  // Reads the value of key as a number, or fallback when absent.
  double number(const SourceLine& line, const std::string& key, double fallback) const;
  std::string text(const std::string& key, const std::string& fallback) const;
  // Reports any key not in the allowed list, so a misspelt option is not ignored.
  void allowOnly(const SourceLine& line, const std::vector<std::string>& keys) const;
};

// Splits words into the leading plain words and the trailing key=value options.
Options takeOptions(const SourceLine& line, std::vector<std::string>& words);

}  // namespace bake
