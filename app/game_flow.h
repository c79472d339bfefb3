// The modes of the game and every change between them. Each pass of the
// main loop runs the current mode once: a frame of the title, of a day or of
// a bonus round, or a whole tally; the mode reports what happened, and only
// this code moves the game to another mode, running the leaving mode's exit
// and the next one's entry (backgrounds, clocks, music, the title's
// restart).
#pragma once

// A game is running (a day or a bonus round) rather than the title.
extern bool in_game;
// The last game's earnings beat a stored high score; the name entry is due.
extern bool new_high_score;

// Runs the current mode for one pass of the main loop.
void runCurrentScreen();

// The changes of mode.
// Title to the first day: a fresh record, day 1, the shop.
void startGame();
// Game over to the title (through the name entry when a high score was made).
// A click made while "Game  Over" showed is dropped, not taken by the title.
void endGame();
// Escape during a game: straight back to the title, nothing paid, no music.
void leaveGame();
// After a tally, on to the next day or bonus round.
void setUpNextDay(bool afterBonus);
// The background that day `day` is played on: the field for a bonus round,
// the shop otherwise.
void chooseDayBackground(int day);
// P during a game: "Pause!" until a second, separate press of P, with the
// day clock and the music stopped meanwhile. The press that paused is still
// held. Play goes on with the day's tune (the bonus round's on a bonus day)
// loaded again from its start.
void pauseGame();

// Puts the flow's flags back to their start values.
void resetGameFlow();
