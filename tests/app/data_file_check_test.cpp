// The start-up checks name the first missing data file, and the first
// picture that does not load, in list order.
#include "app/data_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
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

// A sound or a tune with something else in its place is refused with what
// stands there, links followed; the check never opens a named pipe, which
// would hold it until something wrote into the pipe.
TEST(DataFileCheck, RefusesWhatIsNotARegularFileAndSaysWhatItIs) {
  namespace fs = std::filesystem;
  enum class Put { Folder, NamedPipe, LinkToNothing, LinkToADevice, LinkToAFile };
  struct Case {
    const char* path;
    Put put;
    std::string message;  // empty: accepted
  } cases[] = {
      {"sound/toy.wav", Put::Folder, "Error opening file: sound/toy.wav: a folder, not a file"},
      {"music/mainlevel.mp3", Put::Folder,
       "Error opening file: music/mainlevel.mp3: a folder, not a file"},
      {"sound/toy.wav", Put::NamedPipe,
       "Error opening file: sound/toy.wav: a named pipe, not a file"},
      {"music/mainlevel.mp3", Put::NamedPipe,
       "Error opening file: music/mainlevel.mp3: a named pipe, not a file"},
      {"sound/toy.wav", Put::LinkToNothing, "Error opening file: sound/toy.wav: a link to nothing"},
      {"music/mainlevel.mp3", Put::LinkToNothing,
       "Error opening file: music/mainlevel.mp3: a link to nothing"},
      {"sound/toy.wav", Put::LinkToADevice,
       "Error opening file: sound/toy.wav: a device, not a file"},
      {"music/mainlevel.mp3", Put::LinkToADevice,
       "Error opening file: music/mainlevel.mp3: a device, not a file"},
      {"sound/toy.wav", Put::LinkToAFile, ""},
      {"music/mainlevel.mp3", Put::LinkToAFile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + ": " + c.message);
    const std::string dir = dataDirWithout({c.path});
    const std::string at = dir + "/" + c.path;
    switch (c.put) {
      case Put::Folder:
        fs::create_directory(at);
        writeFile(at + "/inside", "a file in the folder");
        break;
      case Put::NamedPipe:
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        break;
      case Put::LinkToNothing:
        fs::create_symlink("gone.bin", at);
        break;
      case Put::LinkToADevice:
        fs::create_symlink("/dev/null", at);
        break;
      case Put::LinkToAFile: {
        // A link to a link, relative, into another folder: a copy of the
        // baked file, not the baked one that every other file links to.
        const std::string elsewhere = makeTempDir();
        fs::copy_file(bakedDataDir() + "/" + c.path, elsewhere + "/copy");
        fs::create_symlink(elsewhere + "/copy", elsewhere + "/link");
        fs::create_symlink(fs::relative(elsewhere + "/link", fs::path(at).parent_path()), at);
        break;
      }
    }
    ScopedWorkingDir cwd(dir);
    auto check = std::async(std::launch::async, [] { return checkMessage(); });
    if (check.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let a check that opened the pipe go, so that the test ends.
      ::close(::open(at.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << "the check hung on " << c.path;
    }
    EXPECT_EQ(check.get(), c.message);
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
