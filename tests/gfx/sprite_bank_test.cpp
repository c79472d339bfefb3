// The sprite banks: which file lands at which index, and the load and unload
// lifecycle (the sanitizer build catches a bitmap freed twice or never).
#include "gfx/sprite_bank.h"

#include <filesystem>
#include <memory>
#include <string>

#include "data/data_files.h"
#include "tests/support/test_support.h"

namespace {

int pathIndex(const std::string& path) {
  for (int i = 0; i < data_files::kCount; ++i)
    if (path == data_files::kPaths[i]) return i;
  return -1;
}

// A colour that names the data file it was written into.
int marker(int index) { return rgb16((index & 31) << 3, (index >> 5) << 2, 0); }

class SpriteBankTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir_ = makeTempDir();
    for (int i = 0; i < data_files::kCount; ++i) {
      std::string path = data_files::kPaths[i];
      if (path.rfind("sprites/", 0) != 0) continue;
      // Belt tiles are 16x22, every other sprite 32x32.
      bool tile = path.rfind("sprites/belt/", 0) == 0;
      BITMAP* bmp = create_bitmap_ex(24, tile ? 16 : 32, tile ? 22 : 32);
      int c = marker(i);
      clear_to_color(bmp, makecol24(getr16(c), getg16(c), getb16(c)));
      std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + path).parent_path());
      save_bmp((dir_ + "/" + path).c_str(), bmp, nullptr);
      destroy_bitmap(bmp);
    }
    cwd_ = std::make_unique<ScopedWorkingDir>(dir_);
  }
  void TearDown() override {
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  static bool isFile(BITMAP* image, const char* path) {
    return image && getpixel(image, 0, 0) == marker(pathIndex(path));
  }

  std::string dir_;
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

TEST_F(SpriteBankTest, ImagesLandAtTheirIndices) {
  SpriteBank bank;
  bank.loadBriselFrames();
  bank.loadToys();
  bank.loadCustomers();
  bank.loadBeltFrames();

  struct Case {
    BITMAP* image;
    const char* file;
  } cases[] = {
      {bank.briselFrame(0), "sprites/brisel/briselforward.bmp"},
      {bank.briselFrame(3), "sprites/brisel/briselright3.bmp"},
      {bank.briselFrame(4), "sprites/brisel/briselleft1.bmp"},
      {bank.briselFrame(7), "sprites/brisel/briselforwardnet.bmp"},
      {bank.briselFrame(13), "sprites/brisel/briselleftnet3.bmp"},
      {bank.briselFrame(14), "sprites/brisel/briselhold.bmp"},
      {bank.briselFrame(17), "sprites/brisel/briselthrow3.bmp"},
      {bank.briselFrame(21), "sprites/brisel/brisellose4.bmp"},
      {bank.briselFrame(26), "sprites/brisel/briselwin5.bmp"},
      {bank.toyImage(0), "sprites/toys/starfighter.bmp"},
      {bank.toyImage(9), "sprites/toys/beedoll.bmp"},
      {bank.toyImage(10), "sprites/toys/hyperfirerc.bmp"},
      {bank.toyImage(11), "sprites/toys/handheldgame.bmp"},
      {bank.toyImage(19), "sprites/toys/watergun.bmp"},
      {bank.customerImage(0), "sprites/customers/afro.bmp"},
      {bank.customerImage(6), "sprites/customers/annoy1.bmp"},
      {bank.customerImage(7), "sprites/customers/afrored.bmp"},
      {bank.customerImage(12), "sprites/customers/sweetred.bmp"},
      // The kid's alternate image is its second animation frame.
      {bank.customerImage(6 + 7), "sprites/customers/annoy2.bmp"},
      {bank.beltFrame(0), "sprites/belt/belt1.bmp"},
      {bank.beltFrame(9), "sprites/belt/belt10.bmp"},
      {bank.beltFrame(15), "sprites/belt/belt16.bmp"},
  };
  for (const Case& c : cases) EXPECT_TRUE(isFile(c.image, c.file)) << c.file;

  // Every image of a bank is a different file.
  for (int i = 0; i < SpriteBank::kBriselFrames; ++i)
    for (int j = i + 1; j < SpriteBank::kBriselFrames; ++j)
      EXPECT_NE(getpixel(bank.briselFrame(i), 0, 0), getpixel(bank.briselFrame(j), 0, 0));
}

TEST_F(SpriteBankTest, UnloadClearsItsFlagAndTheDestructorFreesTheRest) {
  auto bank = std::make_unique<SpriteBank>();
  EXPECT_FALSE(bank->briselLoaded() || bank->toysLoaded() || bank->customersLoaded() ||
               bank->beltLoaded());
  bank->loadBriselFrames();
  bank->loadToys();
  bank->loadCustomers();
  bank->loadBeltFrames();
  EXPECT_TRUE(bank->briselLoaded() && bank->toysLoaded() && bank->customersLoaded() &&
              bank->beltLoaded());

  // The shell's shutdown order; the destructor then finds nothing to free.
  bank->unloadBeltFrames();
  bank->unloadToys();
  EXPECT_FALSE(bank->beltLoaded());
  EXPECT_FALSE(bank->toysLoaded());
  EXPECT_EQ(bank->toyImage(0), nullptr);
  EXPECT_TRUE(bank->briselLoaded());
  bank.reset();  // Brisel and customer banks go with the destructor

  SpriteBank again;  // a bank can be loaded, emptied and loaded again
  again.loadBeltFrames();
  again.unloadBeltFrames();
  again.loadBeltFrames();
  EXPECT_TRUE(isFile(again.beltFrame(15), "sprites/belt/belt16.bmp"));
}

}  // namespace
