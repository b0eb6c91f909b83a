// Where another user can write the configuration directory, a symbolic link planted
// under the name of a file the game is about to write never makes it write through
// the link: the settings and the pictures of the screen go to files of their own.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/graphics/screenshot.h"
#include "settings/screenshot_place.h"
#include "settings/settings_fixture.h"

namespace {

namespace fs = std::filesystem;

// What the victim file holds before each save; a single byte written through a planted link would
// make the later comparison fail.
const Bytes kPrecious = {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'};
// The eight bytes that open every PNG file.
const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each test plants a link to a victim file under a name the program is about to use, runs a save,
// then checks that the victim kept its bytes and, where the link should survive, that it still
// points there. Plant serves directly as a hook, so it is static and has no fixture object to
// reach; the target and the count it uses are static for the same reason.
class PlantedLinkTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    victim_ = program.Dir / "victim";
    WriteBytes(victim_, kPrecious);
    // Static members outlive a test, so the count and the target are set again for each one.
    planted_ = 0;
    target_ = victim_.string();
  }
  void TearDown() override {
    // SettingsTest's own TearDown clears just the two configuration hooks; left set, this one
    // would plant links during later tests.
    ScreenshotClaimed = nullptr;
    SetScreenshotFolder("");
    SettingsTest::TearDown();
  }
  // Plants a link to the victim under the name (what is there goes first).
  static void Plant(const std::string& name) {
    // A name with nothing under it is no error here. The link itself is made without an error
    // code, so a failure there throws and the test cannot pass without its link.
    std::error_code ignored;
    fs::remove(name, ignored);
    fs::create_symlink(target_, name);
    ++planted_;
  }
  // Neither call follows the link: the first asks about the name itself, the second reads the path
  // stored in it.
  static bool IsLinkToVictim(const fs::path& name) {
    return fs::is_symlink(name) && fs::read_symlink(name) == target_;
  }

  fs::path victim_;
  static inline std::string target_;
  static inline int planted_ = 0;
};

TEST_F(PlantedLinkTest, ALinkPlantedJustBeforeTheSavesNewFileIsMadeIsLeftAlone) {
  static std::string linked;
  BeforeConfigCreate = [](const std::string& name) {
    // Only the first name tried gets a link, so the next one the save asks for is free.
    if (planted_ > 0) return;
    Plant(name);
    linked = name;
  };
  ResetSettings();
  CaptureConfig();
  ConfigRecord.Colors.Window = 3;
  SaveConfig();
  EXPECT_EQ(planted_, 1);
  EXPECT_EQ(ModalStack, nullptr) << "no error box: another name serves";
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
  EXPECT_TRUE(IsLinkToVictim(linked));
  EXPECT_FALSE(fs::is_symlink(program.ConfigFile()));
  EXPECT_EQ(ReadBytes(program.ConfigFile()), RecordBytes());
  // Nor does a start take the link for a leftover, or follow it.
  ResetSettings();
  // The reset put the window colour back to its default, so the 3 below can only come from the
  // file.
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 3);
  EXPECT_TRUE(IsLinkToVictim(linked));
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
}

TEST_F(PlantedLinkTest, LinksUnderEveryNameTheSaveCouldTakeGiveTheErrorBoxNotTheVictim) {
  // Here every name gets a link, however often the save tries another.
  BeforeConfigCreate = Plant;
  ResetSettings();
  CaptureConfig();
  ConfigRecord.Colors.Window = 3;
  std::string title;
  // Queued before the save, because the error box holds SaveConfig until the Enter queued next
  // closes it.
  Display().Call([&title] {
    ASSERT_NE(ModalStack, nullptr);
    auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
    ASSERT_NE(box, nullptr);
    title = StrView(box->Title);
  });
  Display().Key(kbEnter);
  SaveConfig();
  EXPECT_EQ(title, "Erreur");
  EXPECT_GT(planted_, 1);
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
  EXPECT_FALSE(fs::exists(program.ConfigFile()));
  EXPECT_EQ(Settings.WindowColor, 3) << "applied anyway";
}

TEST_F(PlantedLinkTest, ALinkInPlaceOfTheConfigurationFileIsReplacedNotWrittenThrough) {
  // The link is there before the save starts, under the final name rather than under a new file's.
  Plant(program.ConfigFile());
  ResetSettings();
  CaptureConfig();
  SaveConfig();
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
  EXPECT_FALSE(fs::is_symlink(program.ConfigFile()));
  EXPECT_EQ(ReadBytes(program.ConfigFile()), RecordBytes());
}

TEST_F(PlantedLinkTest, APictureGoesToTheFileItClaimedWhateverIsPutUnderItsNameMeanwhile) {
  PlaceScreenshotsBesideConfig();
  static std::string claimed;
  ScreenshotClaimed = [](const std::string& path) {
    claimed = path;
    // Plant removes the claimed file first, so from here the name no longer leads to the file the
    // program opened.
    Plant(path);
  };
  EXPECT_EQ(SaveScreenshot(), "") << "no picture under that name";
  EXPECT_EQ(planted_, 1);
  EXPECT_EQ(claimed, (program.Dir / "qzlaby000.png").string());
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
  EXPECT_TRUE(IsLinkToVictim(claimed)) << "what was put there stays";
}

TEST_F(PlantedLinkTest, APictureSkipsALinkUnderTheNextNumber) {
  PlaceScreenshotsBesideConfig();
  Plant(program.Dir / "qzlaby000.png");
  const std::string path = SaveScreenshot();
  EXPECT_EQ(path, (program.Dir / "qzlaby001.png").string());
  EXPECT_EQ(ReadBytes(victim_), kPrecious);
  const Bytes picture = ReadBytes(path);
  // Stops the test before the eight bytes below are taken from a shorter file.
  ASSERT_GT(picture.size(), kPngSignature.size());
  EXPECT_EQ(Bytes(picture.begin(), picture.begin() + 8), kPngSignature);
  struct stat st {};
  // Unlike stat, lstat describes a link itself, so a link to a regular file would not pass as one.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

}  // namespace
