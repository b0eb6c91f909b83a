// Opening a help file, loading topics, the close-time rewrite, and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstring>
#include <unistd.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "storage/file_storage.h"
#include "support/scratch_folder.h"

namespace {

const std::string kNoHelp = "Désolé. Aucune aide disponible dans ce contexte."_cp;

// Contexts 0 (none), 1 and 2.
std::vector<TopicData> SmallTopics() {
  return {{},
          {{{false, "%Un\r"}, {true, "premier sujet"}}, {{2, 5, 7}, {-1, 14, 5}}},
          {{{false, "deux"}}, {}}};
}

std::vector<std::string> LinesOf(HelpFile& file, int32_t context, uint16_t width = 64) {
  std::unique_ptr<HelpTopic> topic(LoadTopic(file, context));
  SetWidth(*topic, width);
  return Lines(*topic);
}

bool IsNoHelp(HelpFile& file, int32_t context) {
  return LinesOf(file, context) == std::vector<std::string>{"", kNoHelp};
}

TEST_F(HelpTest, ASignedFileGivesItsIndexAndTopics) {
  auto* storage = new MemoryStorage(BuildHelpFile(SmallTopics()), false);
  HelpFile file(storage);
  EXPECT_FALSE(file.NewFile);
  ASSERT_EQ(file.Index->Count, 3);
  EXPECT_EQ(file.Index->Offsets[0], 0);
  EXPECT_EQ(LinesOf(file, 1), (std::vector<std::string>{"%Un", "premier sujet"}));
  std::unique_ptr<HelpTopic> topic(LoadTopic(file, 1));
  SetWidth(*topic, 64);
  ASSERT_EQ(topic->RefCount, 2);
  EXPECT_EQ(topic->Ref(1).Target, 2);
  EXPECT_EQ(topic->Ref(1).Position, 5);
  EXPECT_EQ(topic->Ref(1).Length, 7);
  EXPECT_EQ(topic->Ref(2).Target, -1);
  EXPECT_EQ(topic->Width, 64);
  EXPECT_EQ(LinesOf(file, 2), (std::vector<std::string>{"deux"}));
  EXPECT_EQ(storage->Status, errNone);
}

TEST_F(HelpTest, ContextsWithoutATopicGiveTheNoHelpTopic) {
  HelpFile file(new MemoryStorage(BuildHelpFile(SmallTopics()), false));
  for (int32_t context : {0, 3, -1, 40000, -70000}) EXPECT_TRUE(IsNoHelp(file, context)) << context;
  Bytes bytes = BuildHelpFile(SmallTopics());
  int32_t index = 0;
  std::memcpy(&index, bytes.data() + 8, 4);
  PokeInt32(bytes, size_t(index) + 2 + 4 * 2, -20);  // a negative offset
  HelpFile negative(new MemoryStorage(bytes, false));
  EXPECT_TRUE(IsNoHelp(negative, 2));
  EXPECT_FALSE(IsNoHelp(negative, 1));
}

TEST_F(HelpTest, DestroyingTheFileReleasesStorageAndIndex) {
  const uint32_t before = HeapUsed();
  {
    HelpFile file(new MemoryStorage(BuildHelpFile(SmallTopics()), false));
    EXPECT_EQ(HeapUsed(), before + 12);
    delete LoadTopic(file, 1);
    EXPECT_EQ(HeapUsed(), before + 12);
  }
  EXPECT_EQ(HeapUsed(), before);
}

// Each paragraph counts its length + 7 bytes (link, flag, length, text), the
// references 5 bytes each.
TEST_F(HelpTest, ATopicCountsItsParagraphsAsLengthPlusSeven) {
  HelpFile file(new MemoryStorage(BuildHelpFile(SmallTopics()), false));
  const uint32_t before = HeapUsed();
  {
    std::unique_ptr<HelpTopic> topic(LoadTopic(file, 1));  // 4 and 13 bytes, 2 references
    EXPECT_EQ(HeapUsed() - before, (4 + 7) + (13 + 7) + 2 * 5);
  }
  {
    std::unique_ptr<HelpTopic> topic(LoadTopic(file, 2));  // "deux"
    EXPECT_EQ(HeapUsed() - before, 4u + 7);
  }
  {
    std::unique_ptr<HelpTopic> topic(LoadTopic(file, 0));  // the no-help topic
    EXPECT_EQ(HeapUsed() - before, 49u + 7);
  }
  EXPECT_EQ(HeapUsed(), before);
}

// A paragraph longer than one read of the storage comes in pieces, whole.
TEST_F(HelpTest, AParagraphLongerThanOneReadIsReadWhole) {
  std::string text;
  for (int n = 0; text.size() < 65535 - 8; ++n) text += std::to_string(n % 10000000) + "\r";
  text.resize(65535, 'z');
  auto* storage = new MemoryStorage(BuildHelpFile({{}, {{{false, text}}, {}}}), false);
  HelpFile file(storage);
  std::unique_ptr<HelpTopic> topic(LoadTopic(file, 1));
  ASSERT_NE(topic->First, nullptr);
  ASSERT_EQ(topic->First->Length, 65535);
  EXPECT_EQ(std::memcmp(topic->First->Text(), text.data(), text.size()), 0);
  EXPECT_EQ(storage->Status, errNone);
}

// A paragraph takes its length + 7 bytes of the heap; a topic the heap cannot
// hold is run-time error 203, and what was loaded of it goes back to the heap.
TEST_F(HelpTest, ATopicLoadsWhenTheHeapHoldsItAndIsRunTimeError203Otherwise) {
  HelpFile file(new MemoryStorage(BuildHelpFile({{}, {{{false, "deux"}, {true, "trois"}}, {{1, 1, 4}}}}), false));
  const uint32_t whole = 11 + 12 + kCrossRefSize;
  struct Case {
    uint32_t room;
    bool loads;
  };
  for (const Case c : {Case{whole, true}, Case{whole - 1, false}, Case{11 + 11, false}, Case{10, false}}) {
    SCOPED_TRACE(c.room);
    const uint32_t used = HeapUsed();
    SetHeapSize(used + c.room);
    static HelpFile* loading;
    static int paragraphs;
    loading = &file;
    paragraphs = -1;
    const int code = RunForTest([] {
      std::unique_ptr<HelpTopic> topic(LoadTopic(*loading, 1));
      paragraphs = 0;
      for (HelpParagraph* p = topic->First; p != nullptr; p = p->Next) ++paragraphs;
    });
    EXPECT_EQ(code, c.loads ? 0 : 203);
    EXPECT_EQ(paragraphs, c.loads ? 2 : -1);
    EXPECT_EQ(HeapUsed(), used) << "the topic, or what was loaded of it, is given back";
  }
  SetHeapSize(kDefaultHeapSize);
}

// Files that do not start with the signature, or are too short to.
TEST_F(HelpTest, AFileWithoutTheSignatureIsEmptyAndMarkedNew) {
  for (const Bytes& bytes : {Bytes{}, Bytes{0x4F, 0x47, 0x48, 0x43}, Bytes{'O', 'G', 'H', 'X', 0, 0},
                             Bytes(40, 0x4F)}) {
    auto* storage = new MemoryStorage(bytes, false);
    HelpFile file(storage);
    EXPECT_TRUE(file.NewFile);
    EXPECT_EQ(file.Index->Count, 0);
    EXPECT_EQ(file.IndexOffset, 12);
    EXPECT_EQ(storage->Position, 12);
    EXPECT_TRUE(IsNoHelp(file, 1));
  }
}

// A storage that hands its final bytes to the test when it is released.
class WatchedStorage : public MemoryStorage {
 public:
  WatchedStorage(Bytes bytes, bool writable, Bytes& out)
      : MemoryStorage(std::move(bytes), writable), Out(out) {}
  void Done(bool release) override {
    Out = Data;
    MemoryStorage::Done(release);
  }
  Bytes& Out;
};

TEST_F(HelpTest, CloseRewritesAnUnsignedWritableFileAsAnEmptyHelpFile) {
  Bytes after;
  { HelpFile file(new WatchedStorage(Bytes(20, 'z'), true, after)); }
  Bytes expected = {0x4F, 0x47, 0x48, 0x43};
  PutInt32(expected, 20 - 8);
  PutInt32(expected, 12);
  PutInt16(expected, 0);
  expected.insert(expected.end(), 6, 'z');
  EXPECT_EQ(after, expected);
  // Which now opens as a signed file with an empty index.
  HelpFile again(new MemoryStorage(after, false));
  EXPECT_FALSE(again.NewFile);
  EXPECT_EQ(again.Index->Count, 0);
  // A signed file is never rewritten.
  const Bytes signed_file = BuildHelpFile(SmallTopics());
  { HelpFile file(new WatchedStorage(signed_file, true, after)); }
  EXPECT_EQ(after, signed_file);
}

TEST_F(HelpTest, CloseChangesNothingOnAnUnsignedFileOpenedForReading) {
  const ScratchFolder scratch("labyrinthe-help");
  ASSERT_FALSE(scratch.path().empty());
  const std::filesystem::path path = scratch / "aide.HLP";
  const std::string content = "pas un fichier d'aide\r\n";
  std::ofstream(path, std::ios::binary) << content;
  {
    auto* storage = new FileStorage(path.string(), dosOpenRead, 0);
    ASSERT_EQ(storage->Status, errNone);
    HelpFile file(storage);
    EXPECT_TRUE(file.NewFile);
    EXPECT_TRUE(IsNoHelp(file, 2));
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

// Hostile files: each gives an empty or no-help topic or a shortened text, reads
// nothing past the end, and leaves the storage usable for the next topic.
TEST_F(HelpTest, TruncatedFilesKeepWhatTheyHold) {
  const Bytes whole = BuildHelpFile(SmallTopics());
  const int32_t topic = TopicOffset(whole, 1);
  // Cut anywhere, keeping the header's index offset.
  const size_t index = size_t(whole.size()) - 14;
  for (size_t size = 0; size < whole.size(); ++size) {
    auto* storage = new MemoryStorage(Bytes(whole.begin(), whole.begin() + long(size)), false);
    HelpFile file(storage);
    // An index cut short keeps the entries it holds.
    const int held = size < index + 2 ? 0 : std::min(3, int(size - index - 2) / 4);
    EXPECT_EQ(file.Index->Count, held) << size;
    if (size > 4 && size < index + 2) {
      // The signature, but the header or the index's count past the end: a failed read.
      EXPECT_EQ(storage->Status, errRead) << size;
      continue;
    }
    EXPECT_EQ(IsNoHelp(file, 1), held < 2) << size;
    EXPECT_EQ(storage->Status, errNone) << size;
  }
  // The index whole but the topic cut: the topic keeps what the file holds.
  Bytes cut = whole;
  cut.erase(cut.begin() + topic + 2 + 3 + 4 + 3 + 5, cut.end());  // "%Un\r", then "premi"
  PokeInt32(cut, 8, int32_t(cut.size()));
  PutInt16(cut, 2);
  PutInt32(cut, 0);
  PutInt32(cut, topic);
  auto* storage = new MemoryStorage(cut, false);
  HelpFile file(storage);
  ASSERT_EQ(file.Index->Count, 2);
  // The index sits after the cut: its bytes read as text, but nothing beyond the end.
  std::unique_ptr<HelpTopic> shortened(LoadTopic(file, 1));
  EXPECT_EQ(shortened->RefCount, 0);
  EXPECT_EQ(storage->Status, errNone);
}

// A signed file whose index the file cannot hold cannot be opened: the storage's
// status says so (the viewer then shows its message), the index stays empty, and
// the object still gives the no-help topic and returns all it took.
struct UnreadableCase {
  const char* name;
  std::function<void(Bytes&)> damage;
};

class UnreadableIndex : public HelpTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableIndex, IsAFailedRead) {
  Bytes bytes = BuildHelpFile(SmallTopics());
  GetParam().damage(bytes);
  const uint32_t before = HeapUsed();
  {
    auto* storage = new MemoryStorage(bytes, false);
    HelpFile file(storage);
    EXPECT_FALSE(file.NewFile);
    EXPECT_NE(storage->Status, errNone);
    EXPECT_EQ(file.Index->Count, 0);
    EXPECT_TRUE(IsNoHelp(file, 1));
  }
  EXPECT_EQ(HeapUsed(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableIndex,
    ::testing::Values(UnreadableCase{"IndexOffsetPastTheEnd", [](Bytes& b) { PokeInt32(b, 8, 1 << 30); }},
                      UnreadableCase{"IndexOffsetJustPastTheEnd",
                                     [](Bytes& b) { PokeInt32(b, 8, int32_t(b.size()) + 1); }},
                      UnreadableCase{"IndexOffsetNegative", [](Bytes& b) { PokeInt32(b, 8, -4); }},
                      UnreadableCase{"IndexOffsetAtTheLastByte",
                                     [](Bytes& b) { PokeInt32(b, 8, int32_t(b.size()) - 1); }},
                      UnreadableCase{"HeaderCutInTheIndexOffset", [](Bytes& b) { b.resize(10); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets in topic 1 of SmallTopics: paragraph count, then "%Un\r" (length at 2),
// then "premier sujet" (length at 9), the reference count at 25, references at 27.
constexpr size_t kSecondLength = 9, kRefCountAt = 25, kFirstRef = 27;

using Check = std::function<void(HelpTopic&)>;

Check ShowsLines(std::vector<std::string> lines, uint16_t refs) {
  return [=](HelpTopic& topic) {
    EXPECT_EQ(Lines(topic), lines);
    EXPECT_EQ(topic.RefCount, refs);
  };
}

const Check kShowsNoHelp = ShowsLines({"", kNoHelp}, 0);

struct HostileCase {
  const char* name;
  std::function<void(Bytes&, size_t topic, size_t index)> damage;
  Check check;
};

class HostileFile : public HelpTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFile, GivesAClearOutcome) {
  Bytes bytes = BuildHelpFile(SmallTopics());
  int32_t index = 0;
  std::memcpy(&index, bytes.data() + 8, 4);
  GetParam().damage(bytes, size_t(TopicOffset(bytes, 1)), size_t(index));
  const uint32_t before = HeapUsed();
  auto* storage = new MemoryStorage(bytes, false);
  auto file = std::make_unique<HelpFile>(storage);
  std::unique_ptr<HelpTopic> topic(LoadTopic(*file, 1));
  SetWidth(*topic, 64);
  GetParam().check(*topic);
  for (uint16_t i = 1; i <= topic->RefCount; ++i) RefPosition(*topic, i);
  // Nothing was read past the end, and no more was taken than the file can justify.
  EXPECT_EQ(storage->Status, errNone);
  EXPECT_LE(HeapUsed() - before, bytes.size() + 4 * 16);
  topic.reset();
  file.reset();
  EXPECT_EQ(HeapUsed(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        HostileCase{"IndexCountLargerThanTheFile",
                    [](Bytes& b, size_t, size_t index) { PokeInt16(b, index, 0xFFFF); },
                    ShowsLines({"%Un", "premier sujet"}, 2)},
        HostileCase{"TopicOffsetPastTheEnd",
                    [](Bytes& b, size_t, size_t index) { PokeInt32(b, index + 6, 1 << 30); }, kShowsNoHelp},
        HostileCase{"TopicAtTheLastByte",
                    [](Bytes& b, size_t, size_t index) { PokeInt32(b, index + 6, int32_t(b.size()) - 1); },
                    kShowsNoHelp},
        HostileCase{"ParagraphCountNegative",
                    [](Bytes& b, size_t topic, size_t) { PokeInt16(b, topic, -3); },
                    // The first paragraph's length, 4, is then read as the reference count.
                    ShowsLines({}, 4)},
        HostileCase{"ParagraphLongerThanTheFile",
                    [](Bytes& b, size_t topic, size_t) { PokeInt16(b, topic + kSecondLength, 0xFFFF); },
                    [](HelpTopic& topic) {
                      ASSERT_NE(topic.First->Next, nullptr);
                      EXPECT_EQ(GetLine(topic, 1), "%Un");
                      // The rest of the file, cut to the 255 characters of a line.
                      EXPECT_EQ(GetLine(topic, 2).rfind("premier sujet", 0), 0u);
                      EXPECT_EQ(topic.RefCount, 0);
                    }},
        HostileCase{"RefCountLargerThanTheFile",
                    [](Bytes& b, size_t topic, size_t) { PokeInt16(b, topic + kRefCountAt, 0xFFFF); },
                    // Two references, topic 2 and the index hold 7 records.
                    ShowsLines({"%Un", "premier sujet"}, 7)},
        HostileCase{"SpansOutsideTheirLine",
                    [](Bytes& b, size_t topic, size_t) {
                      PokeInt16(b, topic + kFirstRef + 2, 60000);
                      b[topic + kFirstRef + 4] = 255;
                    },
                    [](HelpTopic& topic) {
                      const RefPlace place = RefPosition(topic, 1);
                      EXPECT_EQ(place.Line, 2);
                      EXPECT_EQ(place.Length, 255);
                      EXPECT_GT(place.Column, 1000);
                    }},
        HostileCase{"LongParagraphWithoutReturn",
                    [](Bytes& b, size_t topic, size_t) {
                      // Paragraph 2 unwrapped and made of 13 bytes without a return: one
                      // line; a longer one is covered by the layout tests.
                      b[topic + kSecondLength + 2] = 0;
                    },
                    ShowsLines({"%Un", "premier sujet"}, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
