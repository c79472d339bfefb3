// The "Day  Complete!" tallies that close a day in the shop and a bonus
// round: each pays for the round's work step by step, counting into the
// earnings with a tick a step, and paces itself (it takes seconds).
#pragma once

// "Day  Complete!" over the shop, then $20 for each sale, one every 100 ms.
void runDayTally();
// "Day  Complete!" over the field, $2000 more for a perfect catch, then $20
// for each toy caught, one every 60 ms.
void runBonusTally();
