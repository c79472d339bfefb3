// The start-up checks name the first missing data file, and the first
// picture that does not load, in list order.
#include "app/data_file_check.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::string checkMessage(void (*check)() = checkDataFiles) {
  try {
    check();
  } catch (const std::string& message) {
    return message;
  }
  return "";
}

TEST(DataFileCheck, PassesWithEveryFilePresent) {
  ScopedWorkingDir cwd(bakedDataDir());
  EXPECT_EQ(checkMessage(), "");
}

TEST(DataFileCheck, NamesTheFirstMissingFileInListOrder) {
  struct Case {
    std::initializer_list<const char*> missing;
    std::string message;
  } cases[] = {
      {{"bg/field.bmp"}, "Error opening file: bg/field.bmp"},
      {{"sprites/brisel/briselwin5.bmp", "bg/field.bmp", "music/mainlevel.mp3"},
       "Error opening file: bg/field.bmp"},
      {{"sprites/brisel/briselwin5.bmp"}, "Error opening file: sprites/brisel/briselwin5.bmp"},
      {{"sprites/toys/watergun.bmp", "sound/addingpoint.wav"},
       "Error opening file: sound/addingpoint.wav"},
  };
  for (const Case& c : cases) {
    ScopedWorkingDir cwd(dataDirWithout(c.missing));
    EXPECT_EQ(checkMessage(), c.message);
  }
}

using PictureCheck = HeadlessTest;

TEST_F(PictureCheck, PassesWithTheBakedPictures) {
  ScopedWorkingDir cwd(bakedDataDir());
  EXPECT_EQ(checkMessage(checkPictures), "");
}

// A sound is not decoded here: broken, it does not stop the check of the
// pictures after it.
TEST_F(PictureCheck, NamesTheFirstPictureThatDoesNotLoadInListOrder) {
  std::ifstream baked(bakedDataDir() + "/sprites/brisel/briselwin5.bmp", std::ios::binary);
  const std::string frame((std::istreambuf_iterator<char>(baked)),
                          std::istreambuf_iterator<char>());
  BmpFields square;
  square.width = square.height = 16;
  struct Broken {
    const char* path;
    std::string bytes;
  };
  const Broken cutFrame{"sprites/brisel/briselwin5.bmp", frame.substr(0, 100)};
  const Broken squareTile{"sprites/belt/belt1.bmp", bmpFile(square)};
  const Broken noSound{"sound/toy.wav", "RIFF not really a sound"};
  struct Case {
    std::vector<Broken> broken;
    std::string message;
  } cases[] = {
      {{cutFrame}, "Error loading file: sprites/brisel/briselwin5.bmp: pixel data cut short"},
      {{cutFrame, squareTile},
       "Error loading file: sprites/belt/belt1.bmp: 16x16, a belt tile is 16x22"},
      {{noSound, squareTile},
       "Error loading file: sprites/belt/belt1.bmp: 16x16, a belt tile is 16x22"},
  };
  for (const Case& c : cases) {
    std::string dir = dataDirWithout({});
    for (const Broken& b : c.broken) writeFile(dir + "/" + b.path, b.bytes);
    ScopedWorkingDir cwd(dir);
    EXPECT_EQ(checkMessage(checkPictures), c.message);
  }
}

}  // namespace
