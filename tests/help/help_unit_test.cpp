// The help viewer's unit: a help file that cannot be read shows the error box
// in place of a help window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/app_fixture.h"
#include "app/application.h"
#include "controls/message_box.h"
#include "help/help_unit.h"
#include "help/help_window.h"
#include "help_application_fixture.h"
#include "help_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"
#include "windows/icon_file.h"
#include "windows/static_text.h"
#include "support/scratch_folder.h"

namespace {

class HelpUnitTest : public HelpApplicationTest {
 protected:
  void SetUp() override {
    HelpApplicationTest::SetUp();
    app->Activate();
    scratch.emplace("labyrinthe-help-unit");
    path = *scratch / "qzaide.HLP";
  }
  void TearDown() override {
    HelpApplicationTest::TearDown();
    scratch.reset();
  }
  void WriteHelpFile(const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    app->SetHelpFile("qzlaby.HLP", 4, 3);
    app->HelpFileName = path.string();  // wherever the game's file was found
  }
  // What runs modally once the queued input before has been taken.
  void Check(std::function<void()> fn) {
    Display().Wait(300);
    Display().Call(std::move(fn));
  }
  // The modal box's error text, or "" when a help window or nothing runs.
  static std::string ShownError() {
    auto* box = ModalStack != nullptr ? dynamic_cast<MessageBox*>(ModalStack->Executed) : nullptr;
    if (box == nullptr) return "";
    std::string text;
    for (View* view = box->First; view != nullptr; view = view->Next)
      if (auto* line = dynamic_cast<StaticText*>(view)) text = std::string(StrView(line->Text));
    return std::string(StrView(box->Title)) + ": " + text;
  }

  std::optional<ScratchFolder> scratch;
  std::filesystem::path path;
};

TEST_F(HelpUnitTest, AnIndexPastTheEndOfTheFileShowsTheErrorBox) {
  // Contexts 0 and 1, the header's index offset pointing past the end.
  Bytes bytes = BuildHelpFile({{}, {{{false, "Un sujet"}}, {}}});
  PokeInt32(bytes, 8, int32_t(bytes.size()) + 100);
  WriteHelpFile(bytes);
  const uint32_t before = HeapUsed();
  Check([] {
    EXPECT_EQ(ShownError(), "Erreur: Impossible d'ouvrir le fichier d'aide.");
    EXPECT_EQ(ModalStack->Previous, nullptr);
  });
  Display().Key(kbEnter);
  app->ShowHelp(1);
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_FALSE(app->HelpBusy);
  EXPECT_TRUE(Display().ScriptDone());
  EXPECT_EQ(HeapUsed(), before);
}

TEST_F(HelpUnitTest, ASoundFileOpensTheHelpWindow) {
  WriteHelpFile(BuildHelpFile({{}, {{{false, "Un sujet"}}, {}}}));
  Check([] {
    EXPECT_EQ(ShownError(), "");
    ASSERT_NE(ModalStack, nullptr);
    auto* help = dynamic_cast<HelpWindow*>(ModalStack->Executed);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(GetLine(*help->Topic, 1), "Un sujet");
  });
  Display().Key(kbEsc);
  app->ShowHelp(1);
  EXPECT_TRUE(Display().ScriptDone());
}

}  // namespace
