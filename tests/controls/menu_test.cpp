// The menu bar and its boxes, driven by scripted keys and clicks in an application.
#include "controls/menu.h"

#include <functional>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"

namespace {

// The game's own numbers for these entries.
constexpr uint16_t cmdConfigure = 104, cmdNewMaze = 105, cmdSolution = 106;
constexpr uint16_t cmdEasy = 107, cmdCustom = 111, cmdAbout = 112, cmdMinimum = 113;
constexpr uint16_t cmdDeep = 120, cmdBarItem = 121;

// A bar like the game's, in an application whose other view has the focus.
class MenuTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bar = new MenuBar;
    bar->AddSubmenu("~Labyrinthe"_cp, 0);
    bar->AddItem("~Nouveau"_cp, cmdNewMaze, 0, 0);
    bar->AddItem("~Solution"_cp, cmdSolution, 0, 0);
    bar->AddSeparator();
    bar->AddItem("~Configurer..."_cp, cmdConfigure, 0, 0);
    bar->AddSeparator();
    bar->AddItem("~Quitter"_cp, cmdQuit, kbAltX, 0);
    bar->EndSubmenu();
    bar->AddSubmenu("Ni~veaux"_cp, 0);
    bar->AddItem("M~inimum   (10x8)"_cp, cmdMinimum, 0, 0);
    bar->AddItem("~Facile   (20x18)"_cp, cmdEasy, 0, 0);
    bar->AddSeparator();
    bar->AddItem("~Personnalisé..."_cp, cmdCustom, kbAltX, 0);
    bar->EndSubmenu();
    bar->AddSubmenu("A~ide"_cp, 0);
    bar->AddItem("A ~propos..."_cp, cmdAbout, 0, 0);
    bar->EndSubmenu();
    app->Insert(bar);
    focus = new FocusView(300, 300);
    app->Insert(focus);
    game = Title(0);
    levels = Title(1);
    help = Title(2);
    app->Activate();
  }

  SubmenuItem* Title(int n) {
    View* view = bar->First;
    while (n-- > 0) view = view->Next;
    return static_cast<SubmenuItem*>(view);
  }
  static MenuItem* Entry(SubmenuItem* title, int n) {
    View* view = title->Box->First;
    while (n-- > 0) view = view->Next;
    return static_cast<MenuItem*>(view);
  }
  static bool Open(const SubmenuItem* title) {
    return (title->MenuFlags & mfOpen) != 0 && title->Box->SaveUnder != nullptr;
  }
  bool BarActive() const { return (bar->State & stActive) != 0 && app->Current == bar; }
  // The screen as a list of colours.
  std::vector<uint8_t> Screen() const {
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // Centre of a view on the screen.
  static int MidX(const View* view) { return view->OriginX + view->Width / 2; }
  static int MidY(const View* view) { return view->OriginY + view->Height / 2; }

  MenuBar* bar = nullptr;
  FocusView* focus = nullptr;
  SubmenuItem *game = nullptr, *levels = nullptr, *help = nullptr;
};

TEST_F(MenuTest, TitlesSitSideBySideInTheApplication) {
  EXPECT_EQ(bar->OriginX, 9);
  EXPECT_EQ(bar->OriginY, 23);
  EXPECT_EQ(bar->Width, 0);
  EXPECT_EQ(bar->Height, 0);
  EXPECT_EQ(bar->Options & opFocusable, 0);
  EXPECT_EQ(bar->NextKey, kbRight);
  EXPECT_EQ(bar->PrevKey, kbLeft);
  EXPECT_EQ(bar->CurrentMenu, bar);
  EXPECT_EQ(app->Current, focus);
  struct Expected {
    SubmenuItem* title;
    int x, width;
    std::string caption;
  };
  const Expected titles[] = {{game, 9, 8 * 11 + 16, "Labyrinthe"},
                             {levels, 9 + 104 + 2, 8 * 8 + 16, "Niveaux"},
                             {help, 115 + 80 + 2, 8 * 5 + 16, "Aide"}};
  for (const Expected& t : titles) {
    SCOPED_TRACE(t.caption);
    EXPECT_EQ(t.title->OriginX, t.x);
    EXPECT_EQ(t.title->OriginY, 23);
    EXPECT_EQ(t.title->Width, t.width);
    EXPECT_EQ(t.title->Height, 16);
    EXPECT_EQ(StrView(t.title->Caption), t.caption);
    EXPECT_EQ(t.title->Command, 2);
    EXPECT_EQ(t.title->MenuFlags, mfOnBar);
    EXPECT_EQ(t.title->Box->OriginX, t.x);
    EXPECT_EQ(t.title->Box->OriginY, 23 + 16 + 2);
    EXPECT_EQ(t.title->Box->Owner, nullptr);
  }
  EXPECT_EQ(bar->Current, game);
}

TEST_F(MenuTest, BoxEntriesShareTheWidestWidth) {
  MenuBox* box = game->Box;
  EXPECT_EQ(box->Title, nullptr);
  EXPECT_EQ(box->Options & opClosable, 0);
  EXPECT_EQ(box->NextKey, kbDown);
  EXPECT_EQ(box->PrevKey, kbUp);
  const int widest = 8 * 14 + 16;  // "~Configurer..."
  EXPECT_EQ(box->Width, widest + 18);
  // Entries 16 high and separators 3 high, 2 apart, from (9, 9) inside the box.
  const int y[6] = {0, 18, 36, 41, 59, 64};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    MenuItem* entry = Entry(game, i);
    EXPECT_EQ(entry->OriginX, box->OriginX + 9);
    EXPECT_EQ(entry->OriginY, box->OriginY + 9 + y[i]);
    EXPECT_EQ(entry->Width, widest);
    EXPECT_EQ(entry->MenuFlags, 0);
  }
  EXPECT_EQ(Entry(game, 2)->Height, 3);
  EXPECT_EQ(Entry(game, 2)->Options, 0);
  EXPECT_EQ(Entry(game, 2)->Command, 0);
  EXPECT_EQ(Entry(game, 2)->Caption, nullptr);
  EXPECT_EQ(box->Height, 9 + 64 + 16 + 9 + 1);
  EXPECT_EQ(box->Current, Entry(game, 0));
}

TEST_F(MenuTest, F10HighlightsEnterOpensEscClosesThenGivesTheFocusBack) {
  const std::vector<uint8_t> before = Screen();
  Display().Key(kbF10);
  Play();
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->CurrentMenu, focus);
  EXPECT_EQ(bar->Current, game);
  EXPECT_FALSE(Open(game));
  EXPECT_EQ(Pixel(game->OriginX - 1, game->OriginY - 1), 0);  // the active-button mark
  EXPECT_EQ(focus->State & stActive, 0);
  Display().Key(kbEnter);
  Play();
  EXPECT_TRUE(Open(game));
  EXPECT_NE(bar->State & stDisabled, 0);
  EXPECT_EQ(Pixel(game->Box->OriginX, game->Box->OriginY), 0);
  Snapshot("menu_open");
  Display().Key(kbEsc);
  Play();
  EXPECT_FALSE(Open(game));
  EXPECT_EQ(bar->State & stDisabled, 0);
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->Current, game);
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(app->Current, focus);
  EXPECT_NE(focus->State & stActive, 0);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_TRUE(app->Commands.empty());
  EXPECT_EQ(focus->Keys, (std::vector<uint16_t>{kbF10}));  // offered to the focus first
  EXPECT_TRUE(Screen() == before);
}

TEST_F(MenuTest, RightAndLeftWithABoxOpenWrapAndOpen) {
  Display().Keys({kbF10, kbEnter, kbRight});
  Play();
  EXPECT_FALSE(Open(game));
  EXPECT_TRUE(Open(levels));
  Display().Key(kbRight);
  Play();
  EXPECT_TRUE(Open(help));
  Display().Key(kbRight);
  Play();
  EXPECT_FALSE(Open(help));
  EXPECT_EQ(bar->Current, game);
  EXPECT_TRUE(Open(game));
  Display().Key(kbLeft);
  Play();
  EXPECT_EQ(bar->Current, help);
  EXPECT_TRUE(Open(help));
  EXPECT_FALSE(Open(game));
  Play();
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, WithoutABoxArrowsOnlyMoveAndAPlainLetterOpens) {
  Display().Keys({kbF10, kbRight, kbRight});
  Play();
  EXPECT_EQ(bar->Current, help);
  EXPECT_FALSE(Open(help));
  EXPECT_EQ(Pixel(help->OriginX - 1, help->OriginY - 1), 0);
  EXPECT_EQ(Pixel(game->OriginX - 1, game->OriginY - 1), Settings.WindowColor);
  Display().Key(kbLeft);
  Play();
  EXPECT_EQ(bar->Current, levels);
  EXPECT_FALSE(Open(levels));
  Display().Keys({kbLeft, kbLeft});
  Play();
  EXPECT_EQ(bar->Current, help);  // wrapped
  Display().Key(Plain('v'));
  Play();
  EXPECT_EQ(bar->Current, levels);
  EXPECT_TRUE(Open(levels));
  EXPECT_FALSE(Open(help));
}

TEST_F(MenuTest, DownAndUpSkipSeparatorsAndWrap) {
  MenuBox* box = game->Box;
  Display().Keys({kbF10, kbEnter, kbDown, kbDown});
  Play();
  EXPECT_EQ(box->Current, Entry(game, 3));  // "Configurer", past a separator
  Display().Keys({kbDown, kbDown});
  Play();
  EXPECT_EQ(box->Current, Entry(game, 0));  // wrapped from "Quitter"
  Display().Key(kbUp);
  Play();
  EXPECT_EQ(box->Current, Entry(game, 5));
  EXPECT_EQ(Pixel(Entry(game, 5)->OriginX - 1, Entry(game, 5)->OriginY - 1), 0);
  Play();
  EXPECT_TRUE(Open(game));
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, PlainLettersInAnOpenBoxFireCaseInsensitively) {
  for (char letter : {'s', 'S'}) {
    SCOPED_TRACE(letter);
    app->Commands.clear();
    Display().Keys({kbF10, kbEnter, Plain(letter)});
    Play();
    EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdSolution}));
    EXPECT_FALSE(Open(game));
    EXPECT_EQ(app->Current, focus);
  }
  // A letter that is no entry's: the titles do not take it while a box is open.
  Display().Keys({kbF10, kbEnter, Plain('v')});
  Play();
  EXPECT_TRUE(Open(game));
  EXPECT_FALSE(Open(levels));
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdSolution}));
}

TEST_F(MenuTest, AltWithALetterOpensTheTitleInsteadOfTheEntry) {
  // "~Solution" in the first box, "~Facile" in the second; Alt+V opens "Ni~veaux".
  Display().Keys({kbF10, kbEnter, Alt('v')});
  Play();
  EXPECT_FALSE(Open(game));
  EXPECT_TRUE(Open(levels));
  Display().Key(Alt('l'));  // "~Labyrinthe"
  Play();
  EXPECT_TRUE(Open(game));
  EXPECT_FALSE(Open(levels));
  Display().Key(Alt('s'));  // no title has it: nothing
  Play();
  EXPECT_TRUE(Open(game));
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, AltAndLetterOpensATitleWithTheMenusClosed) {
  Display().Key(Alt('i'));
  Play();
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->CurrentMenu, focus);
  EXPECT_TRUE(Open(help));
  Display().Key(Plain('p'));
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdAbout}));
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, ShortcutsFireWithTheMenusClosedFirstInMenuOrder) {
  Display().Key(kbAltX);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdQuit}));
  EXPECT_EQ(app->Current, focus);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_EQ(focus->Keys, (std::vector<uint16_t>{kbAltX}));  // the focused view saw it first
  EXPECT_EQ(game->FindShortcut(kbAltX), cmdQuit);
  EXPECT_EQ(levels->FindShortcut(kbAltX), cmdCustom);
  EXPECT_EQ(help->FindShortcut(kbAltX), 0);
}

TEST_F(MenuTest, ChoosingAnEntryRestoresTheScreenAndDeliversTheCommand) {
  const std::vector<uint8_t> before = Screen();
  Display().Keys({kbF10, kbRight, kbEnter, kbDown});
  Play();
  EXPECT_TRUE(Open(levels));
  EXPECT_EQ(levels->Box->Current, Entry(levels, 1));
  Display().Key(kbEnter);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdEasy}));
  EXPECT_FALSE(Open(levels));
  EXPECT_EQ(app->Current, focus);
  EXPECT_NE(focus->State & stActive, 0);
  EXPECT_EQ(levels->State & stActive, 0);
  EXPECT_TRUE(Screen() == before);
  // The bar's title survives: F10 highlights the one used last, and the box its entry.
  Display().Keys({kbF10, kbEnter});
  Play();
  EXPECT_EQ(bar->Current, levels);
  EXPECT_EQ(levels->Box->Current, Entry(levels, 1));
}

TEST_F(MenuTest, DisabledEntryBecomesCurrentButIssuesNothing) {
  game->DisableCommand(cmdSolution);
  MenuItem* solution = Entry(game, 1);
  EXPECT_NE(solution->State & stDisabled, 0);
  EXPECT_EQ(Entry(game, 0)->State & stDisabled, 0);
  Display().Keys({kbF10, kbEnter, Plain('s')});
  Play();
  EXPECT_EQ(game->Box->Current, solution);
  EXPECT_TRUE(Open(game));
  Display().Key(kbEnter);
  Play();
  EXPECT_TRUE(Open(game));
  Display().Key(kbUp);
  Play();
  EXPECT_EQ(game->Box->Current, Entry(game, 0));
  Display().Click(MidX(solution), MidY(solution));
  Play();
  EXPECT_EQ(game->Box->Current, solution);
  EXPECT_TRUE(Open(game));
  EXPECT_TRUE(app->Commands.empty());
  game->EnableCommand(cmdSolution);
  EXPECT_EQ(solution->State & stDisabled, 0);
  Display().Key(kbEnter);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdSolution}));
}

TEST_F(MenuTest, ClosedBoxIsNotRedrawnWhenAnEntryChanges) {
  const std::vector<uint8_t> before = Screen();
  Display().Keys({kbF10, kbEnter, kbEsc, kbEsc});
  Play();
  EXPECT_EQ(game->Box->State & stExposed, 0);
  EXPECT_EQ(Entry(game, 1)->State & stExposed, 0);
  game->DisableCommand(cmdSolution);
  game->EnableCommand(cmdSolution);
  EXPECT_TRUE(Screen() == before);
}

TEST_F(MenuTest, PressOnATitleReleasedOutsideOpensNothing) {
  Display().MouseMove(MidX(levels), MidY(levels));
  Display().MouseDown();
  Display().MouseMove(300, 200);
  Display().MouseUp();
  Play();
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->Current, levels);
  EXPECT_FALSE(Open(levels));
  EXPECT_EQ(bar->CurrentMenu, focus);
  // Esc then leaves the bar.
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, ClicksOpenATitleAndChooseAnEntry) {
  Display().Click(MidX(game), MidY(game));
  Play();
  EXPECT_TRUE(Open(game));
  // Another title while a box is open.
  Display().Click(MidX(levels), MidY(levels));
  Play();
  EXPECT_FALSE(Open(game));
  EXPECT_TRUE(Open(levels));
  // A click inside the box but on no entry is taken by the box.
  Display().Click(levels->Box->OriginX + 3, levels->Box->OriginY + 3);
  Play();
  EXPECT_TRUE(Open(levels));
  Display().Click(MidX(Entry(levels, 3)), MidY(Entry(levels, 3)));
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdCustom}));
  EXPECT_FALSE(Open(levels));
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, AClickElsewhereClosesTheMenus) {
  Display().Click(MidX(help), MidY(help));
  Play();
  EXPECT_TRUE(Open(help));
  Display().Click(MidX(focus), MidY(focus));
  Play();
  EXPECT_FALSE(Open(help));
  EXPECT_EQ(app->Current, focus);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_TRUE(app->Commands.empty());
}

// Entries on the bar itself, and a box inside a box.
class MenuTreeTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bar = new MenuBar;
    bar->AddItem("~Tout", cmdBarItem, 0, 0);
    bar->AddSeparator();  // ignored on the bar
    bar->AddSubmenu("~Menu", 0);
    bar->AddItem("~Un", 130, 0, 0);
    bar->AddSubmenu("~Suite", 0);
    bar->AddItem("~Profond", cmdDeep, 0x3F00, 0);  // F5
    bar->EndSubmenu();
    bar->EndSubmenu();
    app->Insert(bar);
    focus = new FocusView(300, 300);
    app->Insert(focus);
    item = static_cast<MenuItem*>(bar->First);
    menu = static_cast<SubmenuItem*>(item->Next);
    inner = static_cast<SubmenuItem*>(menu->Box->First->Next);
  }
  MenuBar* bar = nullptr;
  FocusView* focus = nullptr;
  MenuItem* item = nullptr;
  SubmenuItem *menu = nullptr, *inner = nullptr;
};

TEST_F(MenuTreeTest, BuildingPlacesEverythingBelowItsTitle) {
  EXPECT_EQ(item->Next, menu);
  EXPECT_EQ(menu->Next, nullptr);
  EXPECT_EQ(menu->OriginX, 9 + 8 * 5 + 16 + 2);
  EXPECT_EQ(inner->MenuFlags, 0);
  EXPECT_EQ(inner->OriginY, menu->Box->OriginY + 9 + 18);
  EXPECT_EQ(inner->Box->OriginX, inner->OriginX);
  EXPECT_EQ(inner->Box->OriginY, inner->OriginY + 16 + 2);
  EXPECT_EQ(inner->Box->First->OriginX, inner->OriginX + 9);
  EXPECT_EQ(bar->CurrentMenu, bar);
}

TEST_F(MenuTreeTest, AnEntryOnTheBarFiresAndLeavesTheBar) {
  Display().Key(Alt('t'));
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdBarItem}));
  EXPECT_EQ(app->Current, focus);
  EXPECT_EQ(bar->State & stActive, 0);
}

TEST_F(MenuTreeTest, KeysReachTheInnermostBoxAndEscClosesOneLevel) {
  Display().Keys({Alt('m'), Plain('s')});
  Play();
  EXPECT_NE(inner->MenuFlags & mfOpen, 0);
  EXPECT_NE(menu->Box->State & stDisabled, 0);
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(inner->MenuFlags & mfOpen, 0);
  EXPECT_NE(menu->MenuFlags & mfOpen, 0);
  EXPECT_EQ(menu->Box->State & stDisabled, 0);
  Display().Keys({Plain('s'), Plain('p')});
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdDeep}));
  EXPECT_EQ(inner->MenuFlags & mfOpen, 0);
  EXPECT_EQ(menu->MenuFlags & mfOpen, 0);
  EXPECT_EQ(app->Current, focus);
  // The short-cut of the innermost entry works with the menus closed.
  Display().Key(0x3F00);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdDeep, cmdDeep}));
}

using LoneMenuTest = ControlsTest;

TEST_F(LoneMenuTest, WithNothingElseFocusedChoosingStillLeavesTheBar) {
  auto* bar = new MenuBar;
  bar->AddSubmenu("~Menu", 0);
  bar->AddItem("~Un", 130, 0, 0);
  bar->EndSubmenu();
  app->Insert(bar);
  auto* menu = static_cast<SubmenuItem*>(bar->First);
  EXPECT_EQ(app->Current, nullptr);
  Display().Keys({Alt('m'), Plain('u')});
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{130}));
  EXPECT_EQ(menu->MenuFlags & mfOpen, 0);
  EXPECT_EQ(menu->Box->SaveUnder, nullptr);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_EQ(app->Current, nullptr);
}

TEST_F(MenuTreeTest, SeparatorDrawsTwoLines) {
  auto* box = new MenuBox;
  auto* line = new MenuSeparator;
  line->Width = 50;
  box->Insert(line);
  box->MoveBy(100, 100);
  box->Draw();
  const View* separator = box->First;
  EXPECT_EQ(Pixel(separator->OriginX, separator->OriginY + 1), 8);
  EXPECT_EQ(Pixel(separator->OriginX + 50, separator->OriginY + 1), 8);
  EXPECT_EQ(Pixel(separator->OriginX + 10, separator->OriginY + 2), 15);
  EXPECT_EQ(Pixel(separator->OriginX + 51, separator->OriginY + 2), Settings.WindowColor);
  box->Done(true);
}

}  // namespace
