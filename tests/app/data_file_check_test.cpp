// The start-up check names the first missing data file in list order.
#include "app/data_file_check.h"

#include "tests/support/test_support.h"

namespace {

std::string checkMessage() {
  try {
    checkDataFiles();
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

}  // namespace
