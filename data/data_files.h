// The data files the game loads: each path written once, named after what it
// holds, and the whole set in the order the start-up check opens them. The
// baker writes exactly this set, so the game and the baker share this list
// (and nothing else).
#pragma once

#include <array>
#include <cstddef>

namespace data_files {

// ---- Single pictures ------------------------------------------------------

constexpr const char* kFieldBackground = "bg/field.bmp";
constexpr const char* kShopBackground = "bg/toystore.bmp";
constexpr const char* kTitleBackground = "bg/briselbg.bmp";
constexpr const char* kCursor = "cursor/cursor.bmp";
constexpr const char* kFailIcon = "sprites/etc/fail.bmp";
constexpr const char* kLifeIcon = "sprites/etc/life.bmp";
constexpr const char* kLogo = "sprites/etc/gizzwicklogo.bmp";

// ---- The font's strips, one per colour (white, red, blue, yellow) ----------

constexpr std::array<const char*, 4> kFontStrips = {"font/font.bmp", "font/fontred.bmp",
                                                    "font/fontblue.bmp", "font/fontyellow.bmp"};

// ---- Sprite banks, in the banks' index order --------------------------------

constexpr std::array<const char*, 27> kBriselFrames = {
    "sprites/brisel/briselforward.bmp",   "sprites/brisel/briselright1.bmp",
    "sprites/brisel/briselright2.bmp",    "sprites/brisel/briselright3.bmp",
    "sprites/brisel/briselleft1.bmp",     "sprites/brisel/briselleft2.bmp",
    "sprites/brisel/briselleft3.bmp",     "sprites/brisel/briselforwardnet.bmp",
    "sprites/brisel/briselrightnet1.bmp", "sprites/brisel/briselrightnet2.bmp",
    "sprites/brisel/briselrightnet3.bmp", "sprites/brisel/briselleftnet1.bmp",
    "sprites/brisel/briselleftnet2.bmp",  "sprites/brisel/briselleftnet3.bmp",
    "sprites/brisel/briselhold.bmp",      "sprites/brisel/briselthrow1.bmp",
    "sprites/brisel/briselthrow2.bmp",    "sprites/brisel/briselthrow3.bmp",
    "sprites/brisel/brisellose1.bmp",     "sprites/brisel/brisellose2.bmp",
    "sprites/brisel/brisellose3.bmp",     "sprites/brisel/brisellose4.bmp",
    "sprites/brisel/briselwin1.bmp",      "sprites/brisel/briselwin2.bmp",
    "sprites/brisel/briselwin3.bmp",      "sprites/brisel/briselwin4.bmp",
    "sprites/brisel/briselwin5.bmp",
};

// A toy's kind is its index here.
constexpr std::array<const char*, 20> kToyImages = {
    "sprites/toys/starfighter.bmp",
    "sprites/toys/actionfigure.bmp",
    "sprites/toys/baseballbat.bmp",
    "sprites/toys/basketball.bmp",
    "sprites/toys/bigrabitatodoll.bmp",
    "sprites/toys/boombox.bmp",
    "sprites/toys/camera.bmp",
    "sprites/toys/doll.bmp",
    "sprites/toys/frienddoll.bmp",
    "sprites/toys/beedoll.bmp",
    "sprites/toys/hyperfirerc.bmp",
    "sprites/toys/handheldgame.bmp",
    "sprites/toys/racecar.bmp",
    "sprites/toys/rubixcube.bmp",
    "sprites/toys/smallbeardoll.bmp",
    "sprites/toys/smallpuppydoll.bmp",
    "sprites/toys/top.bmp",
    "sprites/toys/superhero.bmp",
    "sprites/toys/train.bmp",
    "sprites/toys/watergun.bmp",
};

// The seven kinds in their normal look, then the same kinds in their angry
// look; the annoying kid's two images are its two animation frames.
constexpr std::array<const char*, 14> kCustomerImages = {
    "sprites/customers/afro.bmp",       "sprites/customers/glasses.bmp",
    "sprites/customers/golden.bmp",     "sprites/customers/jacket.bmp",
    "sprites/customers/spiky.bmp",      "sprites/customers/sweet.bmp",
    "sprites/customers/annoy1.bmp",     "sprites/customers/afrored.bmp",
    "sprites/customers/glassesred.bmp", "sprites/customers/goldenred.bmp",
    "sprites/customers/jacketred.bmp",  "sprites/customers/spikyred.bmp",
    "sprites/customers/sweetred.bmp",   "sprites/customers/annoy2.bmp",
};

constexpr std::array<const char*, 16> kBeltFrames = {
    "sprites/belt/belt1.bmp",  "sprites/belt/belt2.bmp",  "sprites/belt/belt3.bmp",
    "sprites/belt/belt4.bmp",  "sprites/belt/belt5.bmp",  "sprites/belt/belt6.bmp",
    "sprites/belt/belt7.bmp",  "sprites/belt/belt8.bmp",  "sprites/belt/belt9.bmp",
    "sprites/belt/belt10.bmp", "sprites/belt/belt11.bmp", "sprites/belt/belt12.bmp",
    "sprites/belt/belt13.bmp", "sprites/belt/belt14.bmp", "sprites/belt/belt15.bmp",
    "sprites/belt/belt16.bmp",
};

// ---- Sounds and music --------------------------------------------------------

constexpr const char* kThrownSound = "sound/thrown.wav";
constexpr const char* kMissSound = "sound/miss.wav";
constexpr const char* kCrySound = "sound/cry.wav";
constexpr const char* kScoreSound = "sound/score.wav";
constexpr const char* kToySound = "sound/toy.wav";
constexpr const char* kCustomerSound = "sound/customer.wav";
constexpr const char* kExtraLifeSound = "sound/extralife.wav";
constexpr const char* kAddingPointSound = "sound/addingpoint.wav";
constexpr const char* kLevelCompleteSound = "sound/levelcomplete.wav";

constexpr const char* kMainLevelMusic = "music/mainlevel.mp3";
constexpr const char* kBonusRoundMusic = "music/bonusround.mp3";
constexpr const char* kHighScoreMusic = "music/highscore.mp3";
constexpr const char* kGameOverMusic = "music/gameover.mp3";

// ---- The whole set, in the start-up check's order -----------------------------

namespace detail {

constexpr bool before(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

template <size_t N>
constexpr std::array<const char*, N> sorted(std::array<const char*, N> paths) {
  for (size_t i = 1; i < N; ++i)
    for (size_t j = i; j > 0 && before(paths[j], paths[j - 1]); --j) {
      const char* swap = paths[j];
      paths[j] = paths[j - 1];
      paths[j - 1] = swap;
    }
  return paths;
}

template <size_t Total, size_t N>
constexpr void append(std::array<const char*, Total>& all, size_t& at,
                      const std::array<const char*, N>& group) {
  for (const char* path : group) all[at++] = path;
}

template <size_t... N>
constexpr std::array<const char*, (N + ...)> joined(const std::array<const char*, N>&... groups) {
  std::array<const char*, (N + ...)> all{};
  size_t at = 0;
  (append(all, at, groups), ...);
  return all;
}

}  // namespace detail

constexpr int kCount = 101;

// Folder by folder; within the sound and sprite folders by name, the belt by
// its frame number.
constexpr std::array<const char*, kCount> kPaths = detail::joined(
    std::array<const char*, 3>{kFieldBackground, kShopBackground, kTitleBackground},
    std::array<const char*, 1>{kCursor}, detail::sorted(kFontStrips),
    std::array<const char*, 4>{kBonusRoundMusic, kHighScoreMusic, kGameOverMusic, kMainLevelMusic},
    detail::sorted(std::array<const char*, 9>{kThrownSound, kMissSound, kCrySound, kScoreSound,
                                              kToySound, kCustomerSound, kExtraLifeSound,
                                              kAddingPointSound, kLevelCompleteSound}),
    kBeltFrames, detail::sorted(kCustomerImages),
    std::array<const char*, 3>{kFailIcon, kLifeIcon, kLogo}, detail::sorted(kToyImages),
    detail::sorted(kBriselFrames));

}  // namespace data_files
