// String lists: growth, capacity bounds, pointer identity, disposal and the
// run-time errors of bad indexes and of a list that cannot grow.
#include "controls/string_list.h"

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"

namespace {

// Lists made here live on the heap, and each test hands its own back with Done. Filled and Texts
// build and read lists; EndsWith runs the bodies that stop the program.
class StringListTest : public ControlsTest {
 protected:
  // Stores count strings "item 0", "item 1" and so on. A count above the capacity relies on
  // growth, so delta must then be positive.
  static StringList* Filled(int16_t capacity, int16_t delta, int count) {
    auto* list = new StringList(capacity, delta);
    for (int i = 0; i < count; ++i) list->Insert(NewStr("item " + std::to_string(i)));
    return list;
  }
  // Copies the texts, so the result stays valid after the list is done.
  static std::vector<std::string> Texts(const StringList* list) {
    std::vector<std::string> texts;
    for (int16_t i = 0; i < list->Count; ++i) texts.emplace_back(StrView(list->At(i)));
    return texts;
  }
  // Runs a body that must end the program; the exit procedure has then destroyed
  // the application.
  int EndsWith(void (*body)()) {
    // An earlier call in the same test left app null, so each further ending gets a new
    // application.
    if (app == nullptr) app = new RecordingApplication;
    InstallExitProc(ApplicationExitHandler);  // used up by each program end
    const int code = RunForTest(body);
    EXPECT_EQ(TheApplication, nullptr);
    delete app;
    app = nullptr;
    return code;
  }
};

// Six strings fill the list exactly; the seventh adds Delta 1 to the capacity.
TEST_F(StringListTest, ASeventhStringGrowsAListOfSixByItsDelta) {
  StringList* list = Filled(6, 1, 6);
  EXPECT_EQ(list->Capacity, 6);
  list->Insert(NewStr("seventh"));
  EXPECT_EQ(list->Count, 7);
  EXPECT_EQ(list->Capacity, 7);
  // Delta is read when the list grows, so a change counts from the next growth: 7 + 4 = 11.
  list->Delta = 4;
  list->Insert(NewStr("eighth"));
  EXPECT_EQ(list->Capacity, 11);
  EXPECT_EQ(list->At(6), list->Items[6]);
  EXPECT_EQ(StrView(list->At(7)), "eighth");
  list->Done();
}

TEST_F(StringListTest, AtInsertMovesTheLaterItemsUp) {
  StringList* list = Filled(3, 2, 3);
  list->AtInsert(0, NewStr("first"));
  list->AtInsert(2, NewStr("middle"));
  // An index equal to Count is valid and appends.
  list->AtInsert(list->Count, NewStr("last"));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "item 0", "middle", "item 1", "item 2",
                                                   "last"}));
  // Capacity 3 was full: the first insertion grew it to 5, the third to 7.
  EXPECT_EQ(list->Capacity, 7);
  list->Done();
}

// A request below Count is raised to Count, so no item is lost, and one above 16380 is lowered to
// 16380.
TEST_F(StringListTest, SetCapacityKeepsTheItemsAndStaysWithinItsBounds) {
  struct Case {
    int16_t asked;
    int16_t capacity;
  };
  // Three items in a list of capacity 5.
  for (const Case c : {Case{10, 10}, Case{3, 3}, Case{1, 3}, Case{-5, 3}, Case{16380, 16380},
                       Case{16381, 16380}, Case{32767, 16380}}) {
    StringList* list = Filled(5, 1, 3);
    list->SetCapacity(c.asked);
    EXPECT_EQ(list->Capacity, c.capacity) << c.asked;
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"item 0", "item 1", "item 2"})) << c.asked;
    list->Done();
  }
  auto* empty = new StringList(0, 1);
  EXPECT_EQ(empty->Items, nullptr);
  EXPECT_EQ(empty->Capacity, 0);
  empty->Done();
}

TEST_F(StringListTest, IndexOfComparesPointersNotTexts) {
  StringList* list = Filled(3, 1, 3);
  // Equal text in a block of its own. The list never holds it, so the test disposes of it.
  HeapString same_text = NewStr("item 1");
  EXPECT_EQ(list->IndexOf(list->Items[1]), 1);
  EXPECT_EQ(list->IndexOf(same_text), -1);
  EXPECT_EQ(list->IndexOf(nullptr), -1);
  // A null item counts like any other: searching for nullptr fails before this insertion and finds
  // index 3 after it.
  list->Insert(nullptr);  // the empty string
  EXPECT_EQ(list->IndexOf(nullptr), 3);
  DisposeStr(same_text);
  list->Done();
}

TEST_F(StringListTest, FreeAllAndDoneGiveEveryByteBack) {
  const uint32_t before = HeapUsed();
  // Nine strings take the capacity from 2 through 5 and 8 to 11.
  StringList* list = Filled(2, 3, 9);
  EXPECT_GT(HeapUsed(), before);
  list->FreeAll();
  EXPECT_EQ(list->Count, 0);
  // FreeAll gives up the strings but keeps the array, so the list can be filled again.
  EXPECT_EQ(list->Capacity, 11);
  list->Insert(NewStr("again"));
  list->Done();
  EXPECT_EQ(HeapUsed(), before);
}

// The array counts 4 bytes a slot against the heap, whatever a pointer takes
// here; the strings count their own blocks (length + 1).
TEST_F(StringListTest, TheHeapCountsFourBytesASlot) {
  const uint32_t before = HeapUsed();
  auto* list = new StringList(6, 1);
  EXPECT_EQ(HeapUsed() - before, 6u * 4);
  for (int i = 0; i < 7; ++i) list->Insert(NewStr("abc"));
  EXPECT_EQ(list->Capacity, 7);
  // Seven slots of 4 bytes, plus seven strings of 3 + 1 bytes: 56 in all.
  EXPECT_EQ(HeapUsed() - before, 7u * 4 + 7u * 4);
  list->SetCapacity(16380);
  EXPECT_EQ(HeapUsed() - before, 16380u * 4 + 7u * 4) << "65520 bytes: one 64 KiB block";
  for (int16_t i = 0; i < 7; ++i) EXPECT_EQ(StrView(list->At(i)), "abc");
  list->Done();
  EXPECT_EQ(HeapUsed(), before);
}

// A list that counts what it frees, to see Done go through FreeItem in order.
class CountingList : public StringList {
 public:
  CountingList() : StringList(2, 1) {}
  void FreeItem(HeapString item) override {
    // The text is copied first, since the base method disposes of the string.
    Freed.emplace_back(StrView(item));
    StringList::FreeItem(item);
  }
  // Static, so the record can still be read after Done has ended the list; a test must clear it
  // before use.
  static inline std::vector<std::string> Freed;
};

TEST_F(StringListTest, DoneDisposesEveryStringThroughFreeItem) {
  CountingList::Freed.clear();
  auto* list = new CountingList;
  list->Insert(NewStr("a"));
  list->Insert(NewStr("b"));
  list->Insert(NewStr("c"));
  list->Done();
  EXPECT_EQ(CountingList::Freed, (std::vector<std::string>{"a", "b", "c"}));
}

// The bodies are plain function pointers and cannot capture, so they reach their list through this
// global.
StringList* doomed = nullptr;

// With three items, At accepts 0 to 2 and AtInsert 0 to 3; the bodies try the nearest index
// outside each end.
TEST_F(StringListTest, BadIndexesStopTheProgramWithRunTimeError213) {
  using Body = void (*)();
  const Body bodies[] = {
      [] { doomed->At(3); },
      [] { doomed->At(-1); },
      [] { doomed->AtInsert(4, nullptr); },
      [] { doomed->AtInsert(-1, nullptr); },
  };
  for (Body body : bodies) {
    doomed = Filled(3, 1, 3);
    EXPECT_EQ(EndsWith(body), 213);
    // The failed call left the list unchanged, and it can still be disposed of.
    EXPECT_EQ(doomed->Count, 3);
    doomed->Done();
  }
}

TEST_F(StringListTest, AListThatCannotGrowStopsTheProgramWithRunTimeError214) {
  using Body = void (*)();
  struct Case {
    int16_t capacity, delta;
  };
  // A zero or negative Delta gives no room, and 16380 is already the upper bound, so a Delta of 1
  // cannot help there.
  for (const Case c : {Case{2, 0}, Case{2, -3}, Case{16380, 1}}) {
    doomed = new StringList(c.capacity, c.delta);
    // Null items fill the slots without a string block for each.
    for (int16_t i = 0; i < c.capacity; ++i) doomed->Insert(nullptr);
    const Body body = [] { doomed->Insert(nullptr); };
    EXPECT_EQ(EndsWith(body), 214) << c.capacity << " " << c.delta;
    EXPECT_EQ(doomed->Count, c.capacity);
    doomed->Done();
  }
}

}  // namespace
