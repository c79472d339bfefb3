// The data files the game loads: each path written once, named after what it
// holds, and the whole set in the order the start-up check opens them. The
// baker writes exactly this set, so the game and the baker share this list
// (and nothing else). Every picture is listed with its role, which fixes the
// size the game draws it at, so a loader can tell a picture that does not fit.
#pragma once

#include <array>
#include <cstddef>

namespace data_files {

// What a picture is drawn as.
enum class ImageRole {
  Background,  // the whole screen behind the title, a day or a bonus round
  Cursor,      // the mouse pointer
  FontStrip,   // one colour of the font's glyphs
  Sprite,      // Brisel, a toy or a customer
  BeltTile,    // one phase of the conveyor belt's tile
  Icon,        // a spare life or a miss beside the score
  Logo,        // the title's logo
};

// A picture and the role it is drawn in.
struct ImageFile {
  const char* path;
  ImageRole role;
};

namespace detail {

template <size_t N>
constexpr std::array<ImageFile, N> inRole(ImageRole role, const char* const (&paths)[N]) {
  std::array<ImageFile, N> images{};
  for (size_t i = 0; i < N; ++i) images[i] = ImageFile{paths[i], role};
  return images;
}

}  // namespace detail

// ---- Single pictures ------------------------------------------------------

constexpr ImageFile kFieldBackground{"bg/field.bmp", ImageRole::Background};
constexpr ImageFile kShopBackground{"bg/toystore.bmp", ImageRole::Background};
constexpr ImageFile kTitleBackground{"bg/briselbg.bmp", ImageRole::Background};
constexpr ImageFile kCursor{"cursor/cursor.bmp", ImageRole::Cursor};
constexpr ImageFile kFailIcon{"sprites/etc/fail.bmp", ImageRole::Icon};
constexpr ImageFile kLifeIcon{"sprites/etc/life.bmp", ImageRole::Icon};
constexpr ImageFile kLogo{"sprites/etc/gizzwicklogo.bmp", ImageRole::Logo};

// ---- The font's strips, one per colour (white, red, blue, yellow) ----------

constexpr std::array<ImageFile, 4> kFontStrips = detail::inRole(
    ImageRole::FontStrip,
    {"font/font.bmp", "font/fontred.bmp", "font/fontblue.bmp", "font/fontyellow.bmp"});

// ---- Sprite banks, in the banks' index order --------------------------------

constexpr std::array<ImageFile, 27> kBriselFrames = detail::inRole(
    ImageRole::Sprite, {"sprites/brisel/briselforward.bmp",   "sprites/brisel/briselright1.bmp",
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
                        "sprites/brisel/briselwin5.bmp"});

// A toy's kind is its index here.
constexpr std::array<ImageFile, 20> kToyImages =
    detail::inRole(ImageRole::Sprite, {"sprites/toys/starfighter.bmp",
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
                                       "sprites/toys/watergun.bmp"});

// The seven kinds in their normal look, then the same kinds in their angry
// look; the annoying kid's two images are its two animation frames.
constexpr std::array<ImageFile, 14> kCustomerImages = detail::inRole(
    ImageRole::Sprite,
    {"sprites/customers/afro.bmp", "sprites/customers/glasses.bmp", "sprites/customers/golden.bmp",
     "sprites/customers/jacket.bmp", "sprites/customers/spiky.bmp", "sprites/customers/sweet.bmp",
     "sprites/customers/annoy1.bmp", "sprites/customers/afrored.bmp",
     "sprites/customers/glassesred.bmp", "sprites/customers/goldenred.bmp",
     "sprites/customers/jacketred.bmp", "sprites/customers/spikyred.bmp",
     "sprites/customers/sweetred.bmp", "sprites/customers/annoy2.bmp"});

constexpr std::array<ImageFile, 16> kBeltFrames =
    detail::inRole(ImageRole::BeltTile,
                   {"sprites/belt/belt1.bmp", "sprites/belt/belt2.bmp", "sprites/belt/belt3.bmp",
                    "sprites/belt/belt4.bmp", "sprites/belt/belt5.bmp", "sprites/belt/belt6.bmp",
                    "sprites/belt/belt7.bmp", "sprites/belt/belt8.bmp", "sprites/belt/belt9.bmp",
                    "sprites/belt/belt10.bmp", "sprites/belt/belt11.bmp", "sprites/belt/belt12.bmp",
                    "sprites/belt/belt13.bmp", "sprites/belt/belt14.bmp", "sprites/belt/belt15.bmp",
                    "sprites/belt/belt16.bmp"});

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
constexpr std::array<const char*, N> pathsOf(const std::array<ImageFile, N>& images) {
  std::array<const char*, N> paths{};
  for (size_t i = 0; i < N; ++i) paths[i] = images[i].path;
  return paths;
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

template <typename T, size_t Total, size_t N>
constexpr void append(std::array<T, Total>& all, size_t& at, const std::array<T, N>& group) {
  for (const T& item : group) all[at++] = item;
}

template <typename T, size_t... N>
constexpr std::array<T, (N + ...)> joined(const std::array<T, N>&... groups) {
  std::array<T, (N + ...)> all{};
  size_t at = 0;
  (append(all, at, groups), ...);
  return all;
}

}  // namespace detail

constexpr int kCount = 101;

// Folder by folder; within the sound and sprite folders by name, the belt by
// its frame number.
constexpr std::array<const char*, kCount> kPaths = detail::joined(
    std::array<const char*, 3>{kFieldBackground.path, kShopBackground.path, kTitleBackground.path},
    std::array<const char*, 1>{kCursor.path}, detail::sorted(detail::pathsOf(kFontStrips)),
    std::array<const char*, 4>{kBonusRoundMusic, kHighScoreMusic, kGameOverMusic, kMainLevelMusic},
    detail::sorted(std::array<const char*, 9>{kThrownSound, kMissSound, kCrySound, kScoreSound,
                                              kToySound, kCustomerSound, kExtraLifeSound,
                                              kAddingPointSound, kLevelCompleteSound}),
    detail::pathsOf(kBeltFrames), detail::sorted(detail::pathsOf(kCustomerImages)),
    std::array<const char*, 3>{kFailIcon.path, kLifeIcon.path, kLogo.path},
    detail::sorted(detail::pathsOf(kToyImages)), detail::sorted(detail::pathsOf(kBriselFrames)));

// Every picture with its role.
constexpr std::array<ImageFile, 88> kImages =
    detail::joined(std::array<ImageFile, 7>{kFieldBackground, kShopBackground, kTitleBackground,
                                            kCursor, kFailIcon, kLifeIcon, kLogo},
                   kFontStrips, kBriselFrames, kToyImages, kCustomerImages, kBeltFrames);

// The picture listed under `path`, or null for a path that is no picture.
constexpr const ImageFile* findImage(const char* path) {
  for (const ImageFile& image : kImages)
    if (!detail::before(path, image.path) && !detail::before(image.path, path)) return &image;
  return nullptr;
}

namespace detail {

constexpr bool isPicture(const char* path) {
  const char* end = path;
  while (*end) ++end;
  return end - path >= 4 && end[-4] == '.' && end[-3] == 'b' && end[-2] == 'm' && end[-1] == 'p';
}

constexpr bool everyPictureHasItsRole() {
  size_t pictures = 0;
  for (const char* path : kPaths) {
    if (!isPicture(path)) continue;
    if (!findImage(path)) return false;
    ++pictures;
  }
  return pictures == kImages.size();
}

}  // namespace detail

// A picture added to the set and not to kImages would be loaded without a
// role, and one listed twice would be proved twice.
static_assert(detail::everyPictureHasItsRole());

}  // namespace data_files
