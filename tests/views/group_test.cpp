/*
 * Exercises Group, the container that links views, moves the focus among them and passes events on
 * to them. The sub-views are mostly recording views that write the calls they get into one shared
 * log, so a test can check the order of calls as well as the links, Current and State bits they
 * leave. The fixture makes the group in SetUp and destroys it in TearDown, and events go straight
 * to HandleEvent without any display input. Inserted views are destroyed with the group, while a
 * view taken out with Delete, or never inserted, must be ended by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/recording_view.h"
#include "support/headless_fixture.h"

namespace {

// With both flags a view can be selected and can hold the focus. Tests pass 0 or opSelectable
// alone for a view that the focus has to pass by.
constexpr uint16_t kFocus = opSelectable | opFocusable;

}  // namespace

// A group at (100, 50) of three recording views a, b, c side by side.
class GroupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The last argument is the group's own help context, which the help test expects back as 7.
    group = new Group(100, 50, 300, 100, 7);
  }
  void TearDown() override {
    // A test that has ended the group itself sets the pointer to null, so that it is not ended
    // twice. The sub-views still write to the log while they are destroyed, so this must happen
    // while the fixture's log exists.
    if (group != nullptr) group->Done(true);
    HeadlessTest::TearDown();
  }
  // Positions are relative to the group and 49 is the offset of the last pixel, so on screen a
  // covers x 100 to 149, b 160 to 209 and c 220 to 269, with y 50 to 99 for all three. The log is
  // cleared at the end, so a test sees only the calls made after the insertions.
  void MakeThree(uint16_t a_options = kFocus, uint16_t b_options = kFocus, uint16_t c_options = kFocus) {
    a = new RecordingView(log, "a", 0, 0, 49, 49, a_options);
    b = new RecordingView(log, "b", 60, 0, 49, 49, b_options);
    c = new RecordingView(log, "c", 120, 0, 49, 49, c_options);
    group->Insert(a);
    group->Insert(b);
    group->Insert(c);
    log.clear();
  }
  // The calls of the log that contain this word.
  CallLog Calls(const std::string& word) const {
    // The word may stand anywhere in the call, so "activate" also finds the "deactivate" calls,
    // and an empty result for it rules out both.
    CallLog calls;
    std::copy_if(log.begin(), log.end(), std::back_inserter(calls),
                 [&](const std::string& call) { return call.find(word) != std::string::npos; });
    return calls;
  }
  // The coordinates are absolute: with the group at (100, 50), a press at (110, 60) is at (10, 10)
  // within a.
  Event Press(int16_t x, int16_t y) const {
    Event event;
    event.Kind = evMouse;
    event.Condition = 0x02;
    event.Buttons = 1;
    event.X = x;
    event.Y = y;
    return event;
  }
  Event Key(uint16_t code) const {
    Event event;
    event.Kind = evKey;
    event.KeyCode = code;
    return event;
  }

  CallLog log;
  Group* group = nullptr;
  RecordingView* a = nullptr;
  RecordingView* b = nullptr;
  RecordingView* c = nullptr;
};

// Origins are added to the group's, as 100 + 60 = 160 for b. Only the Previous links close the
// ring; the Next links end in null, which is how a walk from First finds its end.
TEST_F(GroupTest, InsertMakesCoordinatesAbsoluteAndLinksTheRing) {
  MakeThree();
  EXPECT_EQ(a->OriginX, 100);
  EXPECT_EQ(b->OriginX, 160);
  EXPECT_EQ(c->OriginY, 50);
  EXPECT_EQ(group->First, a);
  EXPECT_EQ(a->Next, b);
  EXPECT_EQ(b->Next, c);
  EXPECT_EQ(c->Next, nullptr);
  EXPECT_EQ(a->Previous, c);  // the first's Previous is the last
  EXPECT_EQ(b->Previous, a);
  EXPECT_EQ(c->Previous, b);
  EXPECT_EQ(a->Owner, group);
  EXPECT_TRUE(log.empty());  // the group is not on screen: nothing drawn
}

TEST_F(GroupTest, AloneTheFirstIsItsOwnPrevious) {
  auto* only = new RecordingView(log, "only", 0, 0, 1, 1);
  group->Insert(only);
  EXPECT_EQ(only->Previous, only);
  EXPECT_EQ(group->Current, nullptr);  // not focusable
  EXPECT_EQ(group->Options, 0);
  // Inserting null is ignored and leaves the list as it was.
  group->Insert(nullptr);
  EXPECT_EQ(only->Next, nullptr);
}

// The first view lacks the focus flags, so Current goes to the second. Being Current and being
// active are separate: in an inactive group the focused view is only remembered and does not carry
// stActive.
TEST_F(GroupTest, FirstFocusableBecomesCurrentWithoutActivation) {
  MakeThree(0, kFocus, kFocus);
  EXPECT_EQ(group->Current, b);
  EXPECT_EQ(b->State & stActive, 0);
  EXPECT_EQ(group->Options & kFocus, kFocus);  // the group becomes selectable itself
  EXPECT_TRUE(Calls("activate").empty());
}

// The last view has no successor, so the focus falls back to the one before it and does not wrap
// round to the first.
TEST_F(GroupTest, RemovingTheLastOfThreeFocusesTheSecond) {
  MakeThree();
  group->Activate();
  SetCurrent(group, c);
  log.clear();
  Delete(group, c);
  EXPECT_EQ(group->Current, b);
  EXPECT_EQ(b->Next, nullptr);
  EXPECT_EQ(a->Previous, b);
  EXPECT_EQ(c->Owner, nullptr);
  EXPECT_EQ(c->Next, nullptr);
  EXPECT_EQ(c->Previous, nullptr);
  EXPECT_EQ(log, (CallLog{"c deactivate", "c hide", "b activate"}));
  EXPECT_TRUE(group->State & stActive);
  // Delete only unlinks the view; it no longer has an owner to destroy it, so the test does.
  c->Done(true);
}

// A view with a successor hands the focus forward, unlike the last one, which hands it back.
TEST_F(GroupTest, RemovingTheFocusedMiddleFocusesTheThird) {
  MakeThree();
  group->Activate();
  SetCurrent(group, b);
  log.clear();
  Delete(group, b);
  EXPECT_EQ(group->Current, c);
  EXPECT_EQ(a->Next, c);
  EXPECT_EQ(c->Previous, a);
  EXPECT_EQ(a->Previous, c);
  EXPECT_EQ(log, (CallLog{"b deactivate", "b hide", "c activate"}));
  b->Done(true);
}

// Only the focused view's removal moves the focus: the view that carries the
// active mark stays the focused one, and no other view gains the mark.
TEST_F(GroupTest, RemovingAnUnfocusedViewKeepsTheFocusAndTheMarks) {
  for (const char* removed : {"b", "c"}) {
    MakeThree();
    group->Activate();
    log.clear();
    RecordingView* gone = std::string(removed) == "b" ? b : c;
    Delete(group, gone);
    EXPECT_EQ(group->Current, a) << removed;
    // The log was cleared after the group's own activation, so this call comes from Delete, which
    // activates the view that stays Current once more. There is no "deactivate" beside it, because
    // the removed view did not have the focus.
    EXPECT_EQ(Calls("activate"), (CallLog{"a activate"})) << removed;
    EXPECT_TRUE(a->State & stActive) << removed;
    for (View* view = group->First; view != nullptr; view = view->Next)
      EXPECT_EQ((view->State & stActive) != 0, view == group->Current) << removed;
    gone->Done(true);
    group->Done(true);
    // Each round needs three fresh views in a fresh group; the group made after the last round is
    // the one TearDown ends.
    group = new Group(100, 50, 300, 100, 7);
  }
}

TEST_F(GroupTest, RemovingFromAnInactiveGroupActivatesNothing) {
  MakeThree();
  Delete(group, a);
  EXPECT_EQ(group->Current, b);
  EXPECT_EQ(group->State & stActive, 0);
  // The focused view is told to deactivate although it never was active. Its successor becomes
  // Current but gets no activate call, as that depends on the group being active.
  EXPECT_EQ(log, (CallLog{"a deactivate", "a hide"}));
  EXPECT_EQ(b->State & stActive, 0);
  a->Done(true);
}

// Each removal hits the view that is both First and Current, so both pointers must move on
// together. After a has gone, b is First and its Previous must be c to keep the ring closed. The
// last removal leaves both pointers null.
TEST_F(GroupTest, RemovingTheFirstFocusesItsSuccessorAndEmptyingLeavesNone) {
  MakeThree();
  Delete(group, a);
  EXPECT_EQ(group->First, b);
  EXPECT_EQ(group->Current, b);
  EXPECT_EQ(b->Previous, c);
  Delete(group, b);
  EXPECT_EQ(group->Current, c);
  Delete(group, c);
  EXPECT_EQ(group->First, nullptr);
  EXPECT_EQ(group->Current, nullptr);
  for (View* view : {static_cast<View*>(a), static_cast<View*>(b), static_cast<View*>(c)}) view->Done(true);
}

// Delete checks that the view is a member before it does anything: the stranger is not even
// hidden.
TEST_F(GroupTest, DeletingAViewOfAnotherGroupChangesNothing) {
  MakeThree();
  auto* stranger = new RecordingView(log, "x", 0, 0, 1, 1);
  Delete(group, stranger);
  EXPECT_EQ(group->First, a);
  EXPECT_EQ(group->Current, a);
  EXPECT_TRUE(log.empty());
  stranger->Done(true);
}

TEST_F(GroupTest, FreeUnlinksAndDestroys) {
  MakeThree();
  Free(b);
  // The first hide comes from the unlinking and the second from the view's own Done. No deactivate
  // appears because a, not b, has the focus.
  EXPECT_EQ(log, (CallLog{"b hide", "b done", "b hide", "b deleted"}));
  EXPECT_EQ(a->Next, c);
  Free(nullptr);
}

// Two passes are expected: all sub-views are hidden first, then each is destroyed in list order.
// Every view's Done hides it again, hence the second hide between "done" and "deleted".
TEST_F(GroupTest, DoneHidesThenDestroysEverySubView) {
  MakeThree();
  group->Done(true);
  group = nullptr;
  EXPECT_EQ(log, (CallLog{"a hide", "b hide", "c hide", "a done", "a hide", "a deleted", "b done",
                          "b hide", "b deleted", "c done", "c hide", "c deleted"}));
}

// The argument decides only about the group object itself; its sub-views are destroyed either way.
// First and Current must be null afterwards, since TearDown calls Done again on the same group.
TEST_F(GroupTest, DoneWithoutReleaseKeepsTheGroupButNotItsSubViews) {
  MakeThree();
  group->Done(false);
  EXPECT_EQ(group->First, nullptr);
  EXPECT_EQ(group->Current, nullptr);
  EXPECT_EQ(Calls("deleted"), (CallLog{"a deleted", "b deleted", "c deleted"}));
}

// With b not focusable, the step from a lands on c in both directions. Each move is one deactivate
// followed by one activate, so at no time are two views active.
TEST_F(GroupTest, SelectNextAndPrevVisitFocusableViewsOnly) {
  MakeThree(kFocus, 0, kFocus);
  SelectNext(group);
  EXPECT_EQ(group->Current, c);
  SelectNext(group);  // wraps past the end
  EXPECT_EQ(group->Current, a);
  SelectPrev(group);  // wraps past the start
  EXPECT_EQ(group->Current, c);
  SelectPrev(group);
  EXPECT_EQ(group->Current, a);
  EXPECT_EQ(Calls("activate"), (CallLog{"a deactivate", "c activate", "c deactivate", "a activate",
                                        "a deactivate", "c activate", "c deactivate", "a activate"}));
}

// The search comes back to the view it started from, which must not be deactivated and activated
// again.
TEST_F(GroupTest, SelectNextWithOneFocusableChangesNothing) {
  MakeThree(0, kFocus, 0);
  SelectNext(group);
  SelectPrev(group);
  EXPECT_EQ(group->Current, b);
  EXPECT_TRUE(log.empty());
  Group empty(0, 0, 10, 10, 0);
  SelectNext(&empty);  // no Current: nothing to do
  SelectPrev(&empty);
  EXPECT_EQ(empty.Current, nullptr);
}

// The group is never activated here, yet SetCurrent still sends the calls: unlike Insert it does
// not leave the new focus merely remembered. Null takes the focus away and activates nothing.
TEST_F(GroupTest, SetCurrentDeactivatesTheOldAndActivatesTheNew) {
  MakeThree();
  SetCurrent(group, a);  // already current: nothing
  EXPECT_TRUE(log.empty());
  SetCurrent(group, b);
  SetCurrent(group, nullptr);
  EXPECT_EQ(log, (CallLog{"a deactivate", "b activate", "b deactivate"}));
  EXPECT_EQ(group->Current, nullptr);
}

// The focused b is asked first, then the others in list order, and b is not asked again when the
// walk comes to its place. Once a view has consumed the event, the views after it are not asked.
TEST_F(GroupTest, RoutingOffersFocusFirstThenListOrderUntilHandled) {
  MakeThree();
  SetCurrent(group, b);
  c->ConsumeKind = evKey;
  log.clear();
  Event event = Key(0x1E61);
  group->HandleEvent(event);
  EXPECT_EQ(log, (CallLog{"b key", "a key", "c key"}));
  EXPECT_EQ(event.Handled, 1);

  a->ConsumeKind = evKey;
  log.clear();
  event = Key(0x1E61);
  group->HandleEvent(event);
  EXPECT_EQ(log, (CallLog{"b key", "a key"}));  // c is never asked
}

// The event goes to b as the focused view, then to a, which becomes Current while handling it. The
// walk must skip the view that was asked first, not whichever is Current by then; otherwise b, no
// longer Current, would get the press a second time.
TEST_F(GroupTest, AViewFocusedDuringTheWalkDoesNotMakeTheOldFocusAskedTwice) {
  MakeThree();
  group->Activate();
  SetCurrent(group, b);
  log.clear();
  Event event = Press(110, 60);  // inside a, which takes the focus on the way
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, a);
  EXPECT_EQ(Calls("mouse"), (CallLog{"b mouse", "a mouse", "c mouse"}));
}

namespace {

// Closes itself on any key, as a window does on its close command.
class SelfClosingView : public RecordingView {
 public:
  using RecordingView::RecordingView;
  void HandleEvent(Event& event) override {
    // The base class records the call first, because the view and its members are gone after Free.
    // The event belongs to the caller and outlives the view.
    RecordingView::HandleEvent(event);
    if (event.Kind == evKey) {
      ClearEvent(event);
      Free(this);
    }
  }
};

}  // namespace

// The closing view is freed inside its own HandleEvent, so the group must not touch it when the
// call returns. The cleared event tells the group to stop, and the view after it is never asked.
TEST_F(GroupTest, AViewThatDestroysItselfWhileConsumingEndsTheWalk) {
  auto* closing = new SelfClosingView(log, "s", 0, 0, 5, 5);
  auto* after = new RecordingView(log, "t", 10, 0, 5, 5);
  group->Insert(closing);
  group->Insert(after);
  Event event = Key(kbEsc);
  group->HandleEvent(event);
  EXPECT_EQ(group->First, after);
  EXPECT_EQ(Calls("key"), (CallLog{"s key"}));
  EXPECT_EQ(log.back(), "s deleted");
}

// An event that arrives already handled still goes to the focused view, which can see the mark,
// but to none of the others.
TEST_F(GroupTest, FocusedViewSeesEvenAConsumedEvent) {
  MakeThree();
  Event event = Key(kbEnter);
  event.Handled = 1;
  group->HandleEvent(event);
  EXPECT_EQ(log, (CallLog{"a key handled"}));
}

// The focused view turns the key into a command within the same Event object, so the caller reads
// the command from the event it passed in. As it is also marked handled, b and c never see it.
TEST_F(GroupTest, CommandTravelsUpInPlace) {
  MakeThree();
  a->KeyCommand = cmdOk;
  Event event = Key(kbEnter);
  group->HandleEvent(event);
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdOk);
  EXPECT_EQ(event.Handled, 1);
  EXPECT_EQ(log, (CallLog{"a key"}));
}

// opConsumeClick counts only for a press inside the view itself. Here x = 390 lies well beyond c,
// which ends at 269, so all three are offered the press and none takes it.
TEST_F(GroupTest, PressOutsideEverySubViewReachesAllAndStaysUnhandled) {
  MakeThree(kFocus | opConsumeClick, kFocus | opConsumeClick, kFocus | opConsumeClick);
  Event event = Press(390, 140);  // inside the group, right of c
  group->HandleEvent(event);
  EXPECT_EQ(log, (CallLog{"a mouse", "b mouse", "c mouse"}));
  EXPECT_EQ(event.Handled, 0);
  EXPECT_EQ(event.Kind, evMouse);
}

TEST_F(GroupTest, PressInsideSelectsFocusesAndConsumes) {
  MakeThree(kFocus, kFocus | opConsumeClick, kFocus);
  group->Activate();
  log.clear();
  // The far corner still counts as inside: b starts at (160, 50) and its last pixel is at (209,
  // 99).
  Event event = Press(160 + 49, 50 + 49);  // b's bottom right pixel
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, b);
  EXPECT_TRUE(b->State & stClicked);
  EXPECT_EQ(event.Handled, 1);
  // The focused a is asked first and lets the press pass; the change of focus happens while b
  // handles it. Since b consumes it, c is not asked.
  EXPECT_EQ(log, (CallLog{"a mouse", "b mouse", "a deactivate", "b activate"}));
  event = Press(170, 60);
  group->HandleEvent(event);
  // stClicked is toggled by each selection, not merely set, so a second press on the same view
  // clears it.
  EXPECT_FALSE(b->State & stClicked);  // flipped back
}

// A hot key selects like a click, but moving the focus needs opFocusable as well. The key stays
// unhandled, so other views can still react to it.
TEST_F(GroupTest, HotKeySelectsASelectableView) {
  MakeThree(kFocus, opSelectable, kFocus);
  b->HotKey = 0x3000;
  Event event = Key(0x3000);
  group->HandleEvent(event);
  EXPECT_TRUE(b->State & stClicked);
  EXPECT_EQ(group->Current, a);  // not focusable: the focus stays
  EXPECT_EQ(event.Handled, 0);
}

TEST_F(GroupTest, FocusKeysMoveTheFocusOnlyWhenActive) {
  MakeThree();
  group->NextKey = kbTab;
  group->PrevKey = kbShiftTab;
  Event event = Key(kbTab);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, a);  // inactive: the key goes to the sub-views
  EXPECT_EQ(event.Handled, 0);

  group->Activate();
  event = Key(kbTab);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, b);
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_EQ(event.Handled, 1);
  // Two steps back from b: the first reaches a, the second wraps round to c.
  event = Key(kbShiftTab);
  group->HandleEvent(event);
  event = Key(kbShiftTab);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, c);
}

// NextKey and PrevKey are left at their defaults here. A key event with code 0 must not match
// them, or the focus would leave a.
TEST_F(GroupTest, AKeyCodeOfZeroIsNoFocusKey) {
  MakeThree();
  group->Activate();
  Event event = Key(0);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, a);
}

TEST_F(GroupTest, ClickDeepInsideAnInactiveGroupActivatesTheChain) {
  group->Activate();
  auto* first = new RecordingView(log, "first", 0, 0, 20, 20, kFocus);
  auto* inner = new Group(50, 0, 100, 80, 0);
  auto* deep = new RecordingView(log, "deep", 10, 10, 20, 20, kFocus);
  auto* other = new RecordingView(log, "other", 40, 10, 20, 20, kFocus);
  group->Insert(first);
  group->Activate();
  // The view not clicked goes in first, so it is the inner group's Current and the click has to
  // move the focus at both levels.
  inner->Insert(other);
  inner->Insert(deep);
  group->Insert(inner);
  log.clear();

  // The point is (165, 65). The view deep starts at 100 + 50 + 10 = 160 and 50 + 10 = 60, so it is
  // hit, while other starts only at x = 190.
  Event event = Press(100 + 50 + 15, 50 + 15);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, inner);
  EXPECT_EQ(inner->Current, deep);
  EXPECT_TRUE(inner->State & stActive);
  EXPECT_TRUE(deep->State & stActive);
  EXPECT_FALSE(other->State & stActive);
  EXPECT_FALSE(first->State & stActive);
  EXPECT_TRUE(deep->State & stClicked);
  // inner is made current first (activating its old focus), then deep takes the focus.
  EXPECT_EQ(Calls("activate"), (CallLog{"first deactivate", "other activate", "other deactivate",
                                        "deep activate"}));
}

// The chain ends at a group without an owner: an inactive one takes the select
// message itself and becomes active, so the message never climbs back down.
TEST_F(GroupTest, AnInactiveGroupWithoutOwnerTakesTheSelectMessage) {
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "hot key" : "click");
    // The group from SetUp or from the previous round is replaced, so both rounds begin with one
    // that was never activated.
    group->Done(true);
    group = new Group(100, 50, 300, 100, 7);
    log.clear();
    auto* first = new RecordingView(log, "first", 0, 0, 20, 20, kFocus);
    auto* inner = new Group(50, 0, 100, 80, 0);
    auto* deep = new RecordingView(log, "deep", 10, 10, 20, 20, kFocus);
    deep->HotKey = 0x2000;
    group->Insert(first);
    inner->Insert(deep);
    group->Insert(inner);
    Event event = by_key ? Key(0x2000) : Press(100 + 50 + 15, 50 + 15);
    group->HandleEvent(event);
    EXPECT_TRUE(group->State & stActive);
    EXPECT_EQ(group->Current, inner);
    EXPECT_EQ(inner->Current, deep);
    EXPECT_TRUE(inner->State & stActive);
    EXPECT_TRUE(deep->State & stActive);
    EXPECT_FALSE(first->State & stActive);
    EXPECT_TRUE(deep->State & stClicked);
    // A group that is already active must answer true as well, so that a sub-view's request ends
    // here.
    EXPECT_TRUE(SendMessage(group, msgSelect, nullptr));  // taken, also when active
  }
}

// In each of the three groups the first view inserted holds the focus, so one key has to change
// Current at every level: to deep in inner, to inner in middle and to middle at the top. The views
// that lose the focus must also lose the active mark.
TEST_F(GroupTest, HotKeyDeepInsideClimbsTheOwnerChainWithSelectMessages) {
  group->Activate();
  auto* top_focus = new RecordingView(log, "top", 0, 0, 10, 10, kFocus);
  auto* middle = new Group(20, 0, 200, 90, 0);
  auto* middle_focus = new RecordingView(log, "mid", 0, 0, 10, 10, kFocus);
  auto* inner = new Group(20, 20, 100, 60, 0);
  auto* inner_focus = new RecordingView(log, "in", 0, 0, 10, 10, kFocus);
  auto* deep = new RecordingView(log, "deep", 20, 20, 10, 10, kFocus);
  deep->HotKey = 0x2000;
  inner->Insert(inner_focus);
  inner->Insert(deep);
  middle->Insert(middle_focus);
  middle->Insert(inner);
  group->Insert(top_focus);
  group->Insert(middle);
  group->Activate();
  log.clear();

  Event event = Key(0x2000);
  group->HandleEvent(event);
  EXPECT_EQ(group->Current, middle);
  EXPECT_EQ(middle->Current, inner);
  EXPECT_EQ(inner->Current, deep);
  for (View* view : {static_cast<View*>(middle), static_cast<View*>(inner), static_cast<View*>(deep)})
    EXPECT_TRUE(view->State & stActive);
  EXPECT_FALSE(top_focus->State & stActive);
  EXPECT_FALSE(middle_focus->State & stActive);
  EXPECT_TRUE(deep->State & stClicked);
  EXPECT_EQ(event.Kind, evKey);  // the key itself is not consumed
}

TEST_F(GroupTest, LocateFindsAMember) {
  MakeThree();
  auto* stranger = new RecordingView(log, "x", 0, 0, 1, 1);
  EXPECT_TRUE(SendMessage(group, msgLocate, c));
  EXPECT_FALSE(SendMessage(group, msgLocate, stranger));
  // With no receiver the message counts as not taken.
  EXPECT_FALSE(SendMessage(nullptr, msgLocate, c));
  stranger->Done(true);
}

// Each view's place in the record is the sum of the sizes before it, and the log shows it as an
// offset from DataBase. With sizes 2, 0 and 4, a is at 0 and both b and c are at 2, because b
// takes no room. The total is 6, so the last two bytes of the record must stay 0.
TEST_F(GroupTest, DataWalkUsesTheSizesBefore) {
  MakeThree();
  a->Data.assign(2, 0xAA);
  b->Data.clear();
  c->Data.assign(4, 0xCC);
  uint8_t record[8];
  std::memset(record, 0, sizeof record);
  for (RecordingView* view : {a, b, c}) view->DataBase = record;
  EXPECT_EQ(group->DataSize(), 6);
  group->GetData(record);
  group->SetData(record);
  EXPECT_EQ(log, (CallLog{"a get 0", "b get 2", "c get 2", "a set 0", "b set 2", "c set 2"}));
  const uint8_t expected[8] = {0xAA, 0xAA, 0xCC, 0xCC, 0xCC, 0xCC, 0, 0};
  EXPECT_EQ(std::memcmp(record, expected, sizeof record), 0);
}

// An empty group has nothing to object and is valid. After the refusal by b, c is not asked.
TEST_F(GroupTest, ValidAsksInOrderAndStopsAtTheFirstRefusal) {
  EXPECT_TRUE(group->Valid(cmdOk));  // empty
  MakeThree();
  EXPECT_TRUE(group->Valid(cmdOk));
  b->Refuses = true;
  log.clear();
  EXPECT_FALSE(group->Valid(cmdOk));
  EXPECT_EQ(log, (CallLog{"a valid", "b valid"}));
}

// The group's own context is the fallback, both when nothing has the focus and when the focused
// view has no context of its own.
TEST_F(GroupTest, HelpContextOfTheFocusedChain) {
  EXPECT_EQ(group->GetHelpContext(), 7);  // no Current
  MakeThree();
  EXPECT_EQ(group->GetHelpContext(), 7);  // Current has none
  a->HelpContext = 42;
  EXPECT_EQ(group->GetHelpContext(), 42);
}

// Sub-views hold absolute positions, so the group must shift each of them too: c goes from 220 to
// 210 and from 50 to 55.
TEST_F(GroupTest, MoveByCarriesTheSubViews) {
  MakeThree();
  group->MoveBy(-10, 5);
  EXPECT_EQ(group->OriginX, 90);
  EXPECT_EQ(group->OriginY, 55);
  EXPECT_EQ(c->OriginX, 210);
  EXPECT_EQ(c->OriginY, 55);
  EXPECT_TRUE(log.empty());  // no redraw
}

// Only the focused view is told; b and c get no call when the group gains or loses the active
// state.
TEST_F(GroupTest, ActivateAndDeactivateFollowTheFocus) {
  MakeThree();
  group->Activate();
  group->Deactivate();
  EXPECT_EQ(log, (CallLog{"a activate", "a deactivate"}));
  EXPECT_FALSE(group->State & stActive);
}

// Drawing the group marks it and its sub-views as exposed, and hiding must clear the mark on them
// as well, since other calls use it to decide whether to draw.
TEST_F(GroupTest, HideClearsExposedAllTheWayDown) {
  MakeThree();
  group->Draw();
  EXPECT_TRUE(group->State & stExposed);
  EXPECT_TRUE(c->State & stExposed);
  log.clear();
  group->Hide();
  EXPECT_FALSE(group->State & stExposed);
  EXPECT_FALSE(a->State & stExposed);
  EXPECT_EQ(log, (CallLog{"a hide", "b hide", "c hide"}));
}

TEST_F(GroupTest, DisableAndEnableRedrawOnlyWhenExposedAndChanged) {
  MakeThree();
  a->Disable();
  EXPECT_TRUE(a->State & stDisabled);
  EXPECT_TRUE(log.empty());  // not on screen
  group->Draw();
  log.clear();
  a->Disable();  // already disabled
  a->Enable();
  a->Enable();
  // Of the three calls only the first Enable changes the state, so there is exactly one redraw.
  EXPECT_EQ(log, (CallLog{"a draw"}));
  EXPECT_FALSE(a->State & stDisabled);
  group->Disable();
  EXPECT_TRUE(group->State & stDisabled);
}

// A view added to a group already on screen is drawn at once by Insert, without a redraw of the
// whole group.
TEST_F(GroupTest, InsertingIntoAnExposedGroupDrawsTheView) {
  group->Draw();
  auto* late = new RecordingView(log, "late", 0, 0, 5, 5);
  group->Insert(late);
  EXPECT_EQ(log, (CallLog{"late draw"}));
  EXPECT_TRUE(late->State & stExposed);
}
