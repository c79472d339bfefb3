// The game held at a step of its start-up, for the tests that take the X
// server away at that very moment. This build is the shipped entry with two
// of the start-up's steps wrapped at link time (tests/window/CMakeLists.txt):
// the step that GIZZWICK_HOLD_AT names stops the program with SIGSTOP before
// it runs, and the test continues it with SIGCONT once the server is gone.
// The shipped game has none of this.
//
//   start     just after the library has made its connection to X
//   pictures  as the start-up is about to decode every picture
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

void holdIf(const char* step) {
  const char* at = std::getenv("GIZZWICK_HOLD_AT");
  if (at && std::strcmp(at, step) == 0) std::raise(SIGSTOP);
}

}  // namespace

// platform::catchQuitSignals(), the first step after platform::initLibrary().
extern "C" void __real__ZN8platform16catchQuitSignalsEv();
extern "C" void __wrap__ZN8platform16catchQuitSignalsEv() {
  holdIf("start");
  __real__ZN8platform16catchQuitSignalsEv();
}

// checkPictures().
extern "C" void __real__Z13checkPicturesv();
extern "C" void __wrap__Z13checkPicturesv() {
  holdIf("pictures");
  __real__Z13checkPicturesv();
}
