// Laying a message out for the game library's message box under X.
//
// The library hands the text to X's own message program, which sizes its
// box to the longest line up to seven tenths of the screen's width and cuts
// whatever is longer at the box's edge, with no way to scroll sideways. A
// long path in an error would lose its end, often the part that names the
// file. So the real layer breaks the lines itself before it shows them.
#pragma once

#include <string>

// Breaks every line of `text` into lines of at most `columns` characters:
// at the last space that lets the line fit, the spaces at the break left
// out; a word longer than a line (a path) after its last '/' that fits, or
// else anywhere. Lines that fit and the newlines already there are kept as
// they are, and no character but a space at a break is ever left out.
std::string wrapMessage(const std::string& text, int columns);

// How many characters of a line the library's message box shows whole on a
// screen `screenWidth` pixels wide, and no more than a line easy to read.
int messageBoxColumns(int screenWidth);
