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

// The entries' commands.
constexpr uint16_t cmdAdd = 201, cmdRemove = 202, cmdRename = 203, cmdErase = 204;
// The commands differ from entry to entry, so the exact contents of app->Commands tell which entry
// fired, even where two entries share a short-cut.
constexpr uint16_t cmdSmall = 205, cmdMedium = 206, cmdMadeToMeasure = 207, cmdNextPage = 208;
constexpr uint16_t cmdDeep = 120, cmdBarItem = 121;

// A bar of three titles, in an application whose other view has the focus: a
// box with separators and a short-cut, a second box whose entry has the same
// short-cut, and a box of one entry.
class MenuTest : public ControlsTest {
 protected:
  // AddSubmenu makes the new box the target of the AddItem and AddSeparator calls that follow, and
  // EndSubmenu goes back to the level above, so the calls must stay paired. The bar and then the
  // focus view are inserted before Activate; the tests count on the focus view being current when
  // they start.
  void SetUp() override {
    ControlsTest::SetUp();
    bar = new MenuBar;
    bar->AddSubmenu("~Lancements", 0);
    bar->AddItem("~Ajouter", cmdAdd, 0, 0);
    bar->AddItem("~Supprime", cmdRemove, 0, 0);
    bar->AddSeparator();
    bar->AddItem("~Renommer tout", cmdRename, 0, 0);
    bar->AddSeparator();
    // The same short-cut is given again to "~Sur mesure..." in the second box, so a test can tell
    // from the command which of the two is found first.
    bar->AddItem("~Effacer", cmdErase, kbAltX, 0);
    bar->EndSubmenu();
    // The tilde stands before the letter that picks the title, here V. It is dropped from the
    // stored caption but still counts towards the width.
    bar->AddSubmenu("Tra~vaux", 0);
    bar->AddItem("~Petit", cmdSmall, 0, 0);
    bar->AddItem("~Moyen", cmdMedium, 0, 0);
    bar->AddSeparator();
    bar->AddItem("~Sur mesure...", cmdMadeToMeasure, kbAltX, 0);
    bar->EndSubmenu();
    bar->AddSubmenu("L~ire", 0);
    bar->AddItem("~Page suivante", cmdNextPage, 0, 0);
    bar->EndSubmenu();
    app->Insert(bar);
    focus = NewFocusView(300, 300);
    app->Insert(focus);
    first = Title(0);
    second = Title(1);
    third = Title(2);
    app->Activate();
  }

  // Follows n links from the first view of the bar, so titles are numbered from 0 in the order
  // they were added. The cast holds for the three submenus built in SetUp; a plain item put on the
  // bar must not be fetched this way.
  SubmenuItem* Title(int n) {
    View* view = bar->First;
    while (n-- > 0) view = view->Next;
    return static_cast<SubmenuItem*>(view);
  }
  // Separators count as entries here. In the first box 0 and 1 are "Ajouter" and "Supprime", 2 is
  // a separator, 3 is "Renommer tout", 4 is a separator and 5 is "Effacer".
  static MenuItem* Entry(SubmenuItem* title, int n) {
    View* view = title->Box->First;
    while (n-- > 0) view = view->Next;
    return static_cast<MenuItem*>(view);
  }
  // Asks for both signs of an open box, the flag on its title and the saved background, so a title
  // flagged open without its box on the screen does not pass.
  static bool Open(const SubmenuItem* title) {
    return (title->MenuFlags & mfOpen) != 0 && title->Box->SaveUnder != nullptr;
  }
  // The state bit and the application's current view are checked together, since the bar must both
  // be marked active and be the view that receives the keys.
  bool BarActive() const { return (bar->State & stActive) != 0 && app->Current == bar; }
  // The screen as a list of colours.
  std::vector<uint8_t> Screen() const {
    // Pixels are gathered row by row with both maximum coordinates included, so two results are
    // equal just when the whole screen is.
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // Centre of a view on the screen.
  static int MidX(const View* view) { return view->OriginX + view->Width / 2; }
  static int MidY(const View* view) { return view->OriginY + view->Height / 2; }

  MenuBar* bar = nullptr;
  // Stands for the rest of the application: it holds the focus while the menus are closed, and its
  // Keys list shows which keys were offered to it.
  RecordingView* focus = nullptr;
  SubmenuItem *first = nullptr, *second = nullptr, *third = nullptr;
};

TEST_F(MenuTest, TitlesSitSideBySideInTheApplication) {
  EXPECT_EQ(bar->OriginX, 9);
  EXPECT_EQ(bar->OriginY, 23);
  // The bar itself has no area; its origin is where the first title goes.
  EXPECT_EQ(bar->Width, 0);
  EXPECT_EQ(bar->Height, 0);
  EXPECT_EQ(bar->Options & opFocusable, 0);
  EXPECT_EQ(bar->NextKey, kbRight);
  EXPECT_EQ(bar->PrevKey, kbLeft);
  // With the menus at rest CurrentMenu is the bar itself. Once the bar is active it holds the view
  // that had the focus, which is how later tests check where Esc or a choice will return.
  EXPECT_EQ(bar->CurrentMenu, bar);
  EXPECT_EQ(app->Current, focus);
  struct Expected {
    SubmenuItem* title;
    int x, width;
    std::string caption;
  };
  // A title is 8 pixels per character, tilde included, plus 16, and the next one starts 2 pixels
  // further. "~Lancements" has 11 characters, so it is 104 wide and the second title starts at 9 +
  // 104 + 2 = 115; that one is 80 wide, which puts the third at 197.
  const Expected titles[] = {{first, 9, 8 * 11 + 16, "Lancements"},
                             {second, 9 + 104 + 2, 8 * 8 + 16, "Travaux"},
                             {third, 115 + 80 + 2, 8 * 5 + 16, "Lire"}};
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
    // A closed box belongs to no view, so it is reached through its title's Box pointer.
    EXPECT_EQ(t.title->Box->Owner, nullptr);
  }
  EXPECT_EQ(bar->Current, first);
}

TEST_F(MenuTest, BoxEntriesShareTheWidestWidth) {
  MenuBox* box = first->Box;
  EXPECT_EQ(box->Title, nullptr);
  EXPECT_EQ(box->Options & opClosable, 0);
  EXPECT_EQ(box->NextKey, kbDown);
  EXPECT_EQ(box->PrevKey, kbUp);
  const int widest = 8 * 14 + 16;  // "~Renommer tout"
  // The widest entry gives 8 * 14 + 16 = 128, and a margin of 9 on either side makes the box 146
  // wide.
  EXPECT_EQ(box->Width, widest + 18);
  // Entries 16 high and separators 3 high, 2 apart, from (9, 9) inside the box.
  const int y[6] = {0, 18, 36, 41, 59, 64};
  // Each offset adds the height of the entry before it and a gap of 2: 16 + 2 gives 18, then 36;
  // the separator there adds 3 + 2, giving 41; the next entry gives 59, and the second separator
  // 64.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    MenuItem* entry = Entry(first, i);
    EXPECT_EQ(entry->OriginX, box->OriginX + 9);
    EXPECT_EQ(entry->OriginY, box->OriginY + 9 + y[i]);
    EXPECT_EQ(entry->Width, widest);
    EXPECT_EQ(entry->MenuFlags, 0);
  }
  EXPECT_EQ(Entry(first, 2)->Height, 3);
  // Without options, command or caption a separator can be neither selected nor chosen, yet it is
  // still stretched to the common width.
  EXPECT_EQ(Entry(first, 2)->Options, 0);
  EXPECT_EQ(Entry(first, 2)->Command, 0);
  EXPECT_EQ(Entry(first, 2)->Caption, nullptr);
  // The last entry starts at 64 and is 16 high; with the margins and one more pixel the box is 99
  // high.
  EXPECT_EQ(box->Height, 9 + 64 + 16 + 9 + 1);
  EXPECT_EQ(box->Current, Entry(first, 0));
}

TEST_F(MenuTest, F10HighlightsEnterOpensEscClosesThenGivesTheFocusBack) {
  const std::vector<uint8_t> before = Screen();
  Display().Key(kbF10);
  Play();
  EXPECT_TRUE(BarActive());
  // The view that lost the focus is remembered here for the Esc that leaves the bar.
  EXPECT_EQ(bar->CurrentMenu, focus);
  EXPECT_EQ(bar->Current, first);
  EXPECT_FALSE(Open(first));
  EXPECT_EQ(Pixel(first->OriginX - 1, first->OriginY - 1), 0);  // the active-button mark
  EXPECT_EQ(focus->State & stActive, 0);
  Display().Key(kbEnter);
  Play();
  EXPECT_TRUE(Open(first));
  // While a box is open its bar is disabled, and closing the box must lift that again, or the
  // second Esc below would not be handled by the bar.
  EXPECT_NE(bar->State & stDisabled, 0);
  EXPECT_EQ(Pixel(first->Box->OriginX, first->Box->OriginY), 0);
  Snapshot("menu_open");
  Display().Key(kbEsc);
  Play();
  EXPECT_FALSE(Open(first));
  EXPECT_EQ(bar->State & stDisabled, 0);
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->Current, first);
  // Leaving takes one Esc per level: the first closed the box and kept the title highlighted, this
  // one hands the focus back.
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(app->Current, focus);
  EXPECT_NE(focus->State & stActive, 0);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_TRUE(app->Commands.empty());
  // The exact list also proves that Enter and both Esc keys, pressed while the bar was active, did
  // not reach the focus view.
  EXPECT_EQ(focus->Keys, (std::vector<uint16_t>{kbF10}));  // offered to the focus first
  EXPECT_TRUE(Screen() == before);
}

TEST_F(MenuTest, RightAndLeftWithABoxOpenWrapAndOpen) {
  // With a box open, an arrow closes it and opens its neighbour's: first to second, second to
  // third, then round to the first. Left from the first wraps the other way, to the third.
  Display().Keys({kbF10, kbEnter, kbRight});
  Play();
  EXPECT_FALSE(Open(first));
  EXPECT_TRUE(Open(second));
  Display().Key(kbRight);
  Play();
  EXPECT_TRUE(Open(third));
  Display().Key(kbRight);
  Play();
  EXPECT_FALSE(Open(third));
  EXPECT_EQ(bar->Current, first);
  EXPECT_TRUE(Open(first));
  Display().Key(kbLeft);
  Play();
  EXPECT_EQ(bar->Current, third);
  EXPECT_TRUE(Open(third));
  EXPECT_FALSE(Open(first));
  Play();
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, WithoutABoxArrowsOnlyMoveAndAPlainLetterOpens) {
  Display().Keys({kbF10, kbRight, kbRight});
  Play();
  EXPECT_EQ(bar->Current, third);
  EXPECT_FALSE(Open(third));
  EXPECT_EQ(Pixel(third->OriginX - 1, third->OriginY - 1), 0);
  // The mark around the title that was left has to be wiped back to the window colour, not just
  // drawn around the new one.
  EXPECT_EQ(Pixel(first->OriginX - 1, first->OriginY - 1), Settings.WindowColor);
  Display().Key(kbLeft);
  Play();
  EXPECT_EQ(bar->Current, second);
  EXPECT_FALSE(Open(second));
  // From the second title the first Left reaches the first title and the next one wraps to the
  // third.
  Display().Keys({kbLeft, kbLeft});
  Play();
  EXPECT_EQ(bar->Current, third);  // wrapped
  Display().Key(Plain('v'));
  Play();
  EXPECT_EQ(bar->Current, second);
  EXPECT_TRUE(Open(second));
  EXPECT_FALSE(Open(third));
}

TEST_F(MenuTest, DownAndUpSkipSeparatorsAndWrap) {
  MenuBox* box = first->Box;
  // The box opens on entry 0. Down goes to 1, then past the separator at 2 to entry 3; the next
  // two go to 5 and round to 0.
  Display().Keys({kbF10, kbEnter, kbDown, kbDown});
  Play();
  EXPECT_EQ(box->Current, Entry(first, 3));  // "Renommer tout", past a separator
  Display().Keys({kbDown, kbDown});
  Play();
  EXPECT_EQ(box->Current, Entry(first, 0));  // wrapped from "Effacer"
  Display().Key(kbUp);
  Play();
  EXPECT_EQ(box->Current, Entry(first, 5));
  EXPECT_EQ(Pixel(Entry(first, 5)->OriginX - 1, Entry(first, 5)->OriginY - 1), 0);
  Play();
  EXPECT_TRUE(Open(first));
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, PlainLettersInAnOpenBoxFireCaseInsensitively) {
  for (char letter : {'s', 'S'}) {
    SCOPED_TRACE(letter);
    // Commands would otherwise still hold the command of the lowercase round, and the exact
    // comparison would fail for the uppercase one.
    app->Commands.clear();
    Display().Keys({kbF10, kbEnter, Plain(letter)});
    Play();
    EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdRemove}));
    EXPECT_FALSE(Open(first));
    EXPECT_EQ(app->Current, focus);
  }
  // A letter that is no entry's: the titles do not take it while a box is open.
  Display().Keys({kbF10, kbEnter, Plain('v')});
  Play();
  EXPECT_TRUE(Open(first));
  EXPECT_FALSE(Open(second));
  // The one command is left from the last round of the loop, so the unknown letter added nothing.
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdRemove}));
}

TEST_F(MenuTest, AltWithALetterOpensTheTitleInsteadOfTheEntry) {
  // "~Supprime" in the first box, "~Moyen" in the second; Alt+V opens "Tra~vaux".
  Display().Keys({kbF10, kbEnter, Alt('v')});
  Play();
  EXPECT_FALSE(Open(first));
  EXPECT_TRUE(Open(second));
  // An Alt letter is matched against the titles even with a box open, and the open box is closed
  // before the other one appears.
  Display().Key(Alt('l'));  // "~Lancements"
  Play();
  EXPECT_TRUE(Open(first));
  EXPECT_FALSE(Open(second));
  Display().Key(Alt('s'));  // no title has it: nothing
  Play();
  EXPECT_TRUE(Open(first));
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(MenuTest, AltAndLetterOpensATitleWithTheMenusClosed) {
  // No F10 is needed: Alt with the marked letter of "L~ire" activates the bar and opens the box in
  // one step.
  Display().Key(Alt('i'));
  Play();
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->CurrentMenu, focus);
  EXPECT_TRUE(Open(third));
  Display().Key(Plain('p'));
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdNextPage}));
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, ShortcutsFireWithTheMenusClosedFirstInMenuOrder) {
  Display().Key(kbAltX);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdErase}));
  EXPECT_EQ(app->Current, focus);
  // A short-cut issues its command without activating the bar, so the focus does not move.
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_EQ(focus->Keys, (std::vector<uint16_t>{kbAltX}));  // the focused view saw it first
  // Each title searches its own box and returns the command found, or 0 for no match. Both of the
  // first two have a match, so it is the order in which the bar asks them that decides.
  EXPECT_EQ(first->FindShortcut(kbAltX), cmdErase);
  EXPECT_EQ(second->FindShortcut(kbAltX), cmdMadeToMeasure);
  EXPECT_EQ(third->FindShortcut(kbAltX), 0);
}

// A title that notes every key it is asked for as a short-cut.
class AskedTitle : public MenuItem {
 public:
  AskedTitle(uint16_t command, uint16_t shortcut) : MenuItem(0, 0, 40, 16, command, shortcut, "~Zoom", 0) {}
  uint16_t FindShortcut(uint16_t key_code) override {
    // The key is noted before the call is passed on to MenuItem, so the answer stays that of an
    // ordinary item.
    Asked.push_back(key_code);
    return MenuItem::FindShortcut(key_code);
  }
  std::vector<uint16_t> Asked;
};

// Keys that are no short-cut of any title or entry (a player's arrows, a
// letter) reach no FindShortcut; a short-cut still fires, in menu order.
TEST_F(MenuTest, OnlyAShortcutKeyAsksTheTitlesForTheirShortcuts) {
  // Inserted after the three titles, so it is the last to be asked. Its marked letter is Z, which
  // lets the plain z below show that a letter typed while the bar is not active does not fire it.
  auto* asked = new AskedTitle(cmdBarItem, Alt('q'));
  bar->Insert(asked);
  Display().Keys({kbRight, kbDown, Plain('z'), Alt('q'), kbAltX});
  Play();
  // Alt+X is the first title's: the last title is not asked for it.
  EXPECT_EQ(asked->Asked, (std::vector<uint16_t>{Alt('q')}));
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdBarItem, cmdErase}));
  // All five keys pass the focus view first, including the two that go on to fire a command.
  EXPECT_EQ(focus->Keys, (std::vector<uint16_t>{kbRight, kbDown, Plain('z'), Alt('q'), kbAltX}));
}

TEST_F(MenuTest, ChoosingAnEntryRestoresTheScreenAndDeliversTheCommand) {
  const std::vector<uint8_t> before = Screen();
  // Right moves to the second title, Enter opens its box on entry 0, and Down makes entry 1,
  // "Moyen", current.
  Display().Keys({kbF10, kbRight, kbEnter, kbDown});
  Play();
  EXPECT_TRUE(Open(second));
  EXPECT_EQ(second->Box->Current, Entry(second, 1));
  Display().Key(kbEnter);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdMedium}));
  EXPECT_FALSE(Open(second));
  EXPECT_EQ(app->Current, focus);
  EXPECT_NE(focus->State & stActive, 0);
  EXPECT_EQ(second->State & stActive, 0);
  EXPECT_TRUE(Screen() == before);
  // The bar's title survives: F10 highlights the one used last, and the box its entry.
  Display().Keys({kbF10, kbEnter});
  Play();
  // The bar and the box each keep their own Current after closing, so the same two keys come back
  // to the entry chosen last.
  EXPECT_EQ(bar->Current, second);
  EXPECT_EQ(second->Box->Current, Entry(second, 1));
}

TEST_F(MenuTest, DisabledEntryBecomesCurrentButIssuesNothing) {
  // The call on the title reaches the entry in its box that has this command and leaves the others
  // enabled.
  first->DisableCommand(cmdRemove);
  MenuItem* remove = Entry(first, 1);
  EXPECT_NE(remove->State & stDisabled, 0);
  EXPECT_EQ(Entry(first, 0)->State & stDisabled, 0);
  // The letter still moves the selection to the disabled entry, but no command is issued and the
  // box stays open; the Enter and the click below must behave the same way.
  Display().Keys({kbF10, kbEnter, Plain('s')});
  Play();
  EXPECT_EQ(first->Box->Current, remove);
  EXPECT_TRUE(Open(first));
  Display().Key(kbEnter);
  Play();
  EXPECT_TRUE(Open(first));
  Display().Key(kbUp);
  Play();
  EXPECT_EQ(first->Box->Current, Entry(first, 0));
  Display().Click(MidX(remove), MidY(remove));
  Play();
  EXPECT_EQ(first->Box->Current, remove);
  EXPECT_TRUE(Open(first));
  EXPECT_TRUE(app->Commands.empty());
  // Enabled again while the box is open and the entry is still current, so the next Enter fires it
  // without another move.
  first->EnableCommand(cmdRemove);
  EXPECT_EQ(remove->State & stDisabled, 0);
  Display().Key(kbEnter);
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdRemove}));
}

TEST_F(MenuTest, ClosedBoxIsNotRedrawnWhenAnEntryChanges) {
  const std::vector<uint8_t> before = Screen();
  // The box is opened and closed first, so that it has been on the screen once and its exposed
  // state has had to be cleared.
  Display().Keys({kbF10, kbEnter, kbEsc, kbEsc});
  Play();
  EXPECT_EQ(first->Box->State & stExposed, 0);
  EXPECT_EQ(Entry(first, 1)->State & stExposed, 0);
  // Changing the entry's state would repaint it if it still counted as exposed, which would leave
  // menu pixels on top of the application.
  first->DisableCommand(cmdRemove);
  first->EnableCommand(cmdRemove);
  EXPECT_TRUE(Screen() == before);
}

TEST_F(MenuTest, PressOnATitleReleasedOutsideOpensNothing) {
  Display().MouseMove(MidX(second), MidY(second));
  Display().MouseDown();
  // The point (300, 200) lies outside the second title, which spans 115 to 195 across and 23 to 39
  // down. The press alone highlights the title; its box opens on a release over it.
  Display().MouseMove(300, 200);
  Display().MouseUp();
  Play();
  EXPECT_TRUE(BarActive());
  EXPECT_EQ(bar->Current, second);
  EXPECT_FALSE(Open(second));
  EXPECT_EQ(bar->CurrentMenu, focus);
  // Esc then leaves the bar.
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, ClicksOpenATitleAndChooseAnEntry) {
  Display().Click(MidX(first), MidY(first));
  Play();
  EXPECT_TRUE(Open(first));
  // Another title while a box is open.
  Display().Click(MidX(second), MidY(second));
  Play();
  EXPECT_FALSE(Open(first));
  EXPECT_TRUE(Open(second));
  // A click inside the box but on no entry is taken by the box.
  Display().Click(second->Box->OriginX + 3, second->Box->OriginY + 3);
  Play();
  EXPECT_TRUE(Open(second));
  // Entry 3 is "Sur mesure...", since the separator takes index 2.
  Display().Click(MidX(Entry(second, 3)), MidY(Entry(second, 3)));
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdMadeToMeasure}));
  EXPECT_FALSE(Open(second));
  EXPECT_EQ(app->Current, focus);
}

TEST_F(MenuTest, AClickElsewhereClosesTheMenus) {
  Display().Click(MidX(third), MidY(third));
  Play();
  EXPECT_TRUE(Open(third));
  // A single click does both things: it closes the open box and makes the clicked view current
  // again.
  Display().Click(MidX(focus), MidY(focus));
  Play();
  EXPECT_FALSE(Open(third));
  EXPECT_EQ(app->Current, focus);
  EXPECT_EQ(bar->State & stActive, 0);
  EXPECT_TRUE(app->Commands.empty());
}

// Entries on the bar itself, and a box inside a box.
class MenuTreeTest : public ControlsTest {
 protected:
  // Builds two levels. The second AddSubmenu runs while the first is still open, so "~Suite"
  // becomes an entry of the box of "~Menu", and two EndSubmenu calls are needed to get back to the
  // bar.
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
    focus = NewFocusView(300, 300);
    app->Insert(focus);
    // The casts rely on the building order: a plain item first, the submenu right after it, and
    // the inner submenu as the second entry of that box.
    item = static_cast<MenuItem*>(bar->First);
    menu = static_cast<SubmenuItem*>(item->Next);
    inner = static_cast<SubmenuItem*>(menu->Box->First->Next);
  }
  MenuBar* bar = nullptr;
  RecordingView* focus = nullptr;
  MenuItem* item = nullptr;
  SubmenuItem *menu = nullptr, *inner = nullptr;
};

TEST_F(MenuTreeTest, BuildingPlacesEverythingBelowItsTitle) {
  // The separator added between the two left no view on the bar, so the links go straight from the
  // item to the submenu.
  EXPECT_EQ(item->Next, menu);
  EXPECT_EQ(menu->Next, nullptr);
  // "~Tout" is 5 characters, so 56 wide, and the next title starts at 9 + 56 + 2 = 67.
  EXPECT_EQ(menu->OriginX, 9 + 8 * 5 + 16 + 2);
  // A submenu inside a box lacks the mfOnBar flag, but its own box is still placed 2 pixels below
  // it and flush with its left edge.
  EXPECT_EQ(inner->MenuFlags, 0);
  EXPECT_EQ(inner->OriginY, menu->Box->OriginY + 9 + 18);
  EXPECT_EQ(inner->Box->OriginX, inner->OriginX);
  EXPECT_EQ(inner->Box->OriginY, inner->OriginY + 16 + 2);
  EXPECT_EQ(inner->Box->First->OriginX, inner->OriginX + 9);
  EXPECT_EQ(bar->CurrentMenu, bar);
}

TEST_F(MenuTreeTest, AnEntryOnTheBarFiresAndLeavesTheBar) {
  // The item has no box to open, so the key that would open a submenu issues the command at once
  // and the bar gives the focus back.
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
  // The outer box is disabled while the inner one is open, just as the bar is below an open box,
  // so keys go to the innermost level.
  EXPECT_NE(menu->Box->State & stDisabled, 0);
  Display().Key(kbEsc);
  Play();
  EXPECT_EQ(inner->MenuFlags & mfOpen, 0);
  EXPECT_NE(menu->MenuFlags & mfOpen, 0);
  EXPECT_EQ(menu->Box->State & stDisabled, 0);
  // S opens the inner box again and P chooses its entry; that one choice closes both levels.
  Display().Keys({Plain('s'), Plain('p')});
  Play();
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdDeep}));
  EXPECT_EQ(inner->MenuFlags & mfOpen, 0);
  EXPECT_EQ(menu->MenuFlags & mfOpen, 0);
  EXPECT_EQ(app->Current, focus);
  // The short-cut of the innermost entry works with the menus closed.
  Display().Key(0x3F00);
  Play();
  // The second cmdDeep shows that the short-cut search goes down into nested boxes.
  EXPECT_EQ(app->Commands, (std::vector<uint16_t>{cmdDeep, cmdDeep}));
}

using LoneMenuTest = ControlsTest;

// Here there is no earlier view to return to: the application has no current view before the menu
// is used and must have none afterwards, with the bar inactive and the box's saved background
// released.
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
  // The box is built without a title and drawn directly, so the test does not go through opening a
  // menu.
  auto* box = new MenuBox;
  auto* line = new MenuSeparator;
  line->Width = 50;
  box->Insert(line);
  // Moving the box carries its contents along, so the checks read the separator's position
  // afterwards instead of assuming it.
  box->MoveBy(100, 100);
  box->Draw();
  const View* separator = box->First;
  EXPECT_EQ(Pixel(separator->OriginX, separator->OriginY + 1), 8);
  // The end column is included: a width of 50 paints columns 0 to 50, and column 51 keeps the
  // window colour.
  EXPECT_EQ(Pixel(separator->OriginX + 50, separator->OriginY + 1), 8);
  EXPECT_EQ(Pixel(separator->OriginX + 10, separator->OriginY + 2), 15);
  EXPECT_EQ(Pixel(separator->OriginX + 51, separator->OriginY + 2), Settings.WindowColor);
  // The box was not inserted into the application, so the test has to dispose of it itself.
  box->Done(true);
}

}  // namespace
