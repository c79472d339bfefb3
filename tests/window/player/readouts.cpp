/*
 * Two commands that read the screen and only print. readTally grabs shots until the tally's "Day
 * Complete!" has been seen and "Ready!" shows after it, printing each change of count and earnings
 * on the way. look grabs one shot and prints the heads-up display readings, the signs that show,
 * the customers, the belt toys and Brisel's frame.
 */
#include "tests/window/player/readouts.h"

#include <cstdio>
#include <vector>

#include "data/data_files.h"
#include "tests/window/player/shot.h"
#include "tests/window/player/timing.h"

namespace player {

bool readTally(Display* display, const Pictures& pictures, double seconds) {
  const double end = now() + seconds;
  Shot shot;
  bool complete = false;
  // -2 is a value no readout gives, so the first tally frame always counts as a change.
  int lastCount = -2, lastEarnings = -2;
  while (now() < end) {
    if (!shot.grab(display)) break;
    if (pictures.dayComplete.on(shot)) {
      if (!complete) {
        complete = true;
        std::printf("complete on the %s\n", pictures.fieldShown(shot) ? "field" : "shop");
        std::fflush(stdout);
      }
      bool bonus = pictures.bonusCount.on(shot);
      bool perfect = pictures.perfect.on(shot);
      int count =
          bonus || pictures.salesCount.on(shot) ? pictures.number(shot, 184, 128, Yellow) : -1;
      int earnings = pictures.earningsLine.on(shot) ? pictures.number(shot, 176, 136, White) : -1;
      // Prints only when count or earnings change, so each step of a counting tally appears once.
      if (count != lastCount || earnings != lastEarnings) {
        if (count >= 0 && earnings >= 0)
          std::printf("%s %d earnings %d\n", bonus ? "bonus" : "sales", count, earnings);
        else if (perfect)
          std::printf("perfect\n");
        std::fflush(stdout);
        lastCount = count;
        lastEarnings = earnings;
      }
    } else if (complete && pictures.ready.on(shot)) {
      std::printf("ready day %d earnings %d\n", pictures.day(shot), pictures.earnings(shot));
      return true;
    }
    pause(0.005);
  }
  std::printf("tally: timed out\n");
  return false;
}

void look(Display* display, const Pictures& pictures) {
  Shot shot;
  if (!shot.grab(display)) return;
  // Misses are read as fail icons from (40, 16) and spare lives as life icons from (72, 0), five
  // at most each.
  std::printf("earnings %d misses %d spare lives %d day %d\n", pictures.earnings(shot),
              pictures.icons(shot, pictures.fail, 40, 16),
              pictures.icons(shot, pictures.life, 72, 0), pictures.day(shot));
  // The day's timer, in hundredths, right-aligned under "TIMER".
  std::printf("timer %d\n", pictures.numberIn(shot, 280, 312, 8, White));
  // signs and names are parallel: the loop below takes entry i of both, so their order and the
  // count 9 must match.
  const Sign* signs[] = {&pictures.pickToy,      &pictures.pickCustomer, &pictures.throwIt,
                         &pictures.ready,        &pictures.gameOver,     &pictures.bonusCard,
                         &pictures.catchTheToys, &pictures.dayComplete,  &pictures.perfect};
  const char* names[] = {"pick-toy",   "pick-customer", "throw",    "ready",  "game-over",
                         "bonus-card", "catch",         "complete", "perfect"};
  for (int i = 0; i < 9; ++i)
    if (signs[i]->on(shot)) std::printf("shows %s\n", names[i]);
  std::printf("field %d\n", pictures.fieldShown(shot));
  for (int lane = 0; lane < 4; ++lane)
    if (int image = customerAt(shot, pictures, lane); image >= 0)
      std::printf("lane %d image %d\n", lane, image);
  for (const BeltToy& toy : beltToys(shot, pictures))
    std::printf("belt x %d kind %d\n", toy.x, toy.kind);
  // Brisel is looked for along her whole row, with every one of her frames.
  Found brisel =
      findInRow(shot, pictures.brisel, allOf(data_files::kBriselFrames.size()), kBriselY);
  std::printf("brisel frame %d x %d\n", brisel.index, brisel.x);
}

}  // namespace player
