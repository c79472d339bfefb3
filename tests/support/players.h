// Simple scripted players, shared by the replays' recorders and the
// benchmarks: what a player who knows the rules does in the shop and under
// the falling toys.
#pragma once

#include <functional>

class GameFlow;
class Mouse;
class Toy;

// What a simple player does in the shop: walks to the nearest toy and picks
// it, picks a customer who pays for it, swings. Sets the pointer and buttons
// for the next frame; `frame` alternates the clicks.
void simplePlayerInput(GameFlow& flow, const Mouse& mouse, int frame, int& x, int& y, int& buttons);

// The falling toy of the bonus round nearest the ground among the slots
// `wanted` accepts (all of them if none is given), or null: the one a
// player chasing the toys goes for.
const Toy* lowestFallingToy(GameFlow& flow, const std::function<bool(int)>& wanted = nullptr);
