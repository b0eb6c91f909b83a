// Line breaking, line numbering, the line cache and cross-reference places.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "help/reader/help_topic.h"
#include "help_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"

namespace {

// Builds topics in memory, without a help file, and checks how their text breaks into lines and
// where cross-references fall on them. TopicOf adds the paragraphs, copies in their text and sets
// the width; SetRefs then attaches references in packed form. Lines, LineCount, GetLine and
// RefPosition are compared with results written out by hand, and RefPosition also with
// WalkedPlace, which steps through the topic with NextLine.
std::unique_ptr<HelpTopic> TopicOf(const std::vector<ParagraphData>& paragraphs, uint16_t width) {
  auto topic = std::make_unique<HelpTopic>();
  for (const ParagraphData& data : paragraphs) {
    HelpParagraph* paragraph = topic->AddParagraph(data.Wrap, uint16_t(data.Text.size()));
    std::memcpy(paragraph->Text(), data.Text.data(), data.Text.size());
  }
  SetWidth(*topic, width);
  return topic;
}

// Packs each reference into 5 bytes: target, position, length. The topic gives the block back when
// destroyed, but a block already in Refs is not released here, so a caller replacing references
// must free the old one first.
void SetRefs(HelpTopic& topic, const std::vector<RefData>& refs) {
  Bytes bytes;
  for (const RefData& ref : refs) {
    PutInt16(bytes, ref.Target);
    PutInt16(bytes, ref.Position);
    bytes.push_back(ref.Length);
  }
  topic.Refs = static_cast<uint8_t*>(GetMem(uint32_t(bytes.size())));
  std::memcpy(topic.Refs, bytes.data(), bytes.size());
  topic.RefCount = uint16_t(refs.size());
}

using Layout = std::vector<std::string>;

struct LayoutCase {
  const char* name;
  bool wrap;
  // Only a view: the text must outlive the tests, as a literal or kEighty does and a temporary
  // string would not.
  std::string_view text;
  uint16_t width;
  Layout lines;
};

class LineLayout : public HelpTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LineLayout, BreaksAsTheWrapFlagAndWidthSay) {
  const LayoutCase& c = GetParam();
  auto topic = TopicOf({{c.wrap, std::string(c.text)}}, c.width);
  EXPECT_EQ(Lines(*topic), c.lines);
  EXPECT_EQ(LineCount(*topic), int32_t(c.lines.size()));
}

const std::string kEighty(80, 'x');

// A return ends a line and is dropped from it, while a space or line feed stays on the line it
// closes. So "ab cdef ghijk" at 7 gives "ab cdef ", 8 characters with its space. A word longer
// than the width is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLayout,
    ::testing::Values(
        LayoutCase{"ThreeWordsAtSeven", true, "ab cdef ghijk", 7, {"ab cdef ", "ghijk"}},
        LayoutCase{"ThreeWordsAtFive", true, "ab cdef ghijk", 5, {"ab ", "cdef ", "ghijk"}},
        LayoutCase{"LongWordCut", true, "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        LayoutCase{"UnwrappedStaysWhole", false, kEighty, 10, {kEighty}},
        LayoutCase{"CarriageReturnsEndLines", false, "ab\rcd\r\ref", 64, {"ab", "cd", "", "ef"}},
        LayoutCase{"ReturnAtTheWidthStaysOnItsLine", true, "abcdefg\rhi", 7, {"abcdefg", "hi"}},
        // A line one short of the width already ends at its return: what follows
        // the return is the next line's, even a separator.
        LayoutCase{"ReturnBeforeTheWidthKeepsAnEmptyLine", true, "abcdef\r\rgh", 7, {"abcdef", "", "gh"}},
        LayoutCase{"ReturnBeforeTheWidthKeepsALeadingSpace", true, "abcdef\r gh", 7, {"abcdef", " gh"}},
        LayoutCase{"LineFeedSeparates", true, "abc\ndefgh", 5, {"abc\n", "defgh"}},
        LayoutCase{"WidthZeroWrapsNothing", true, "ab cdef ghijk", 0, {"ab cdef ghijk"}},
        LayoutCase{"EmptyParagraphNoLine", true, "", 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, ALineWithoutReturnBeyond255CharactersIsCutAndGoesOn) {
  const std::string text = std::string(300, 'a') + "\rb";
  auto topic = TopicOf({{false, text}}, 64);
  // 256 bytes looked at, shown as 255; the rest of the line comes next.
  EXPECT_EQ(Lines(*topic), (Layout{std::string(255, 'a'), std::string(44, 'a'), "b"}));
}

TEST_F(HelpTest, LinesRunOverEveryParagraphInTurn) {
  // At width 10, "un deux tr" falls back to "un deux " and "trois quat" to "trois ". The return
  // opening the last paragraph makes an empty line, six lines in all.
  auto topic = TopicOf({{false, "%Titre\r"}, {true, "un deux trois quatre"}, {false, "\rfin"}}, 10);
  EXPECT_EQ(Lines(*topic), (Layout{"%Titre", "un deux ", "trois ", "quatre", "", "fin"}));
  EXPECT_EQ(GetLine(*topic, 7), "");
  EXPECT_EQ(GetLine(*topic, 0), "");
  EXPECT_EQ(GetLine(*topic, -3), "");
}

TEST_F(HelpTest, GetLineUsesItsCacheForwardsAndStartsAgainBackwards) {
  auto topic = TopicOf({{false, "a\rb\rc\rd\r"}, {false, "e\rf"}}, 64);
  EXPECT_EQ(GetLine(*topic, 2), "b");
  EXPECT_EQ(topic->CachedLine, 2);
  EXPECT_EQ(GetLine(*topic, 5), "e");
  EXPECT_EQ(topic->CachedLine, 5);
  EXPECT_EQ(topic->CachedParagraph, topic->First->Next);
  // The cached offset is where the next line starts within the paragraph: "e" and its return take
  // bytes 0 and 1.
  EXPECT_EQ(topic->CachedOffset, 2u);
  EXPECT_EQ(GetLine(*topic, 1), "a");
  EXPECT_EQ(GetLine(*topic, 6), "f");
  EXPECT_EQ(GetLine(*topic, 4), "d");
  // A line past the end changes nothing of the cache.
  EXPECT_EQ(GetLine(*topic, 9), "");
  EXPECT_EQ(topic->CachedLine, 4);
  // Line breaks depend on the width, so a place cached at the old width no longer holds and must
  // be dropped.
  SetWidth(*topic, 10);
  EXPECT_EQ(topic->CachedLine, 32767);
  EXPECT_EQ(topic->CachedParagraph, nullptr);
}

TEST_F(HelpTest, RefPositionGivesLineColumnLengthAndTarget) {
  auto topic = TopicOf({{false, "%Index\r"}, {true, "ab cdef ghijk"}, {false, "\rxy"}}, 7);
  // Lines: "%Index", "ab cdef ", "ghijk", "", "xy".
  SetRefs(*topic, {{3, 1, 6}, {4, 8, 2}, {5, 11, 4}, {-1, 16, 5}, {6, 22, 2}, {7, 0, 1}, {8, 900, 3}});
  struct Expected {
    int32_t line, column;
    uint8_t length;
    int16_t target;
  };
  const Expected expected[] = {{1, 0, 6, 3},  {2, 0, 2, 4},    {2, 3, 4, 5}, {3, 0, 5, -1},
                               {5, 0, 2, 6}, {0, -1, 1, 7}, {5, 878, 3, 8}};
  for (uint16_t i = 1; i <= 7; ++i) {
    const RefPlace place = RefPosition(*topic, i);
    const Expected& e = expected[i - 1];
    EXPECT_EQ(place.Line, e.line) << i;
    EXPECT_EQ(place.Column, e.column) << i;
    EXPECT_EQ(place.Length, e.length) << i;
    EXPECT_EQ(place.Target, e.target) << i;
  }
  // No such reference: line 0, leading nowhere.
  EXPECT_EQ(RefPosition(*topic, 0).Line, 0);
  EXPECT_EQ(RefPosition(*topic, 8).Target, -1);
}

// The place of a reference found the long way: walk the lines from the start.
RefPlace WalkedPlace(const HelpTopic& topic, uint16_t i) {
  const CrossRef ref = topic.Ref(i);
  int32_t count = 0;
  uint32_t start = 0, before = 0;
  for (const HelpParagraph* p = topic.First; p != nullptr; before += p->Length, p = p->Next)
    for (uint32_t offset = 0; offset < p->Length && before + offset < ref.Position;) {
      // Starts count from 0 and positions from 1, so a line counts only when its start is below
      // the position: for a line starting at 7, position 7 is still the return before it and 8 its
      // first character.
      start = before + offset;
      ++count;
      NextLine(*p, offset, topic.Width);
    }
  return {count, int32_t(ref.Position) - int32_t(start) - 1, ref.Length, ref.Target};
}

// References in any order, asked in any order, after the width or the text or
// the references change: each where the walk from the start puts it.
TEST_F(HelpTest, RefPositionsInAnyOrderFollowTheWidthTextAndReferences) {
  auto topic = TopicOf({{false, "%Index\r"}, {true, "ab cdef ghijk lmno pq"}, {false, "\rxy"}}, 7);
  SetRefs(*topic, {{9, 30, 2}, {8, 0, 1}, {7, 16, 4}, {6, 1, 6}, {5, 11, 4}, {4, 8, 2}, {3, 900, 3}, {2, 11, 1}});
  auto check = [&](const char* when) {
    // 0 and 9 name no reference, nor do 3 to 8 once only two are left; both ways must agree there
    // too.
    for (uint16_t i : {3, 1, 8, 2, 7, 4, 6, 5, 0, 9}) {
      const RefPlace place = RefPosition(*topic, i), walked = WalkedPlace(*topic, i);
      EXPECT_EQ(place.Line, walked.Line) << when << " #" << i;
      EXPECT_EQ(place.Column, walked.Column) << when << " #" << i;
      EXPECT_EQ(place.Length, walked.Length) << when << " #" << i;
      EXPECT_EQ(place.Target, walked.Target) << when << " #" << i;
    }
  };
  check("at width 7");
  EXPECT_EQ(RefPosition(*topic, 3).Line, 3);  // "ghij", on "ghijk " after "ab cdef "
  SetWidth(*topic, 64);
  check("at width 64");
  EXPECT_EQ(RefPosition(*topic, 3).Line, 2);
  std::memcpy(topic->AddParagraph(false, 3)->Text(), "\rzz", 3);
  check("with a paragraph more");
  // Must come before SetRefs, while Refs and RefCount still describe the old block of 8 records.
  FreeMem(topic->Refs, topic->RefCount * kCrossRefSize);
  // The first three paragraphs take 7 + 21 + 3 = 31 characters, so 31 is the "y" and 33 the first
  // "z".
  SetRefs(*topic, {{1, 33, 2}, {2, 31, 2}});
  check("with other references");
  EXPECT_EQ(RefPosition(*topic, 1).Line, 6);  // "zz", after the paragraph's return
}

TEST_F(HelpTest, RefAtTheFirstCharacterAfterTheFirstReturnIsOnLineTwo) {
  auto topic = TopicOf({{false, "ab\rcd"}}, 64);
  SetRefs(*topic, {{2, 1, 2}, {3, 4, 2}});
  EXPECT_EQ(RefPosition(*topic, 1).Line, 1);
  EXPECT_EQ(RefPosition(*topic, 1).Column, 0);
  EXPECT_EQ(RefPosition(*topic, 2).Line, 2);
  EXPECT_EQ(RefPosition(*topic, 2).Column, 0);
}

TEST_F(HelpTest, NoHelpTopicShowsAnEmptyLineThenTheMessage) {
  std::unique_ptr<HelpTopic> topic(NoHelpTopic());
  ASSERT_NE(topic->First, nullptr);
  // One return and 48 characters of message, each "é" being a single byte in code page 437.
  EXPECT_EQ(topic->First->Length, 49);
  EXPECT_EQ(topic->First->Wrap, 0);
  EXPECT_EQ(topic->First->Next, nullptr);
  EXPECT_EQ(topic->RefCount, 0);
  SetWidth(*topic, 64);
  EXPECT_EQ(Lines(*topic), (Layout{"", "Désolé. Aucune aide disponible dans ce contexte."_cp}));
}

TEST_F(HelpTest, DestroyingATopicGivesEveryBlockBack) {
  const uint32_t before = HeapUsed();
  {
    auto topic = TopicOf({{false, "abc"}, {true, std::string(1000, 'x')}}, 64);
    SetRefs(*topic, {{1, 1, 1}, {2, 2, 1}});
    // 10 + 1007 + 10 = 1027 bytes; the HelpTopic object itself is not in this count.
    EXPECT_EQ(HeapUsed(), before + (3 + 7) + (1000 + 7) + 2 * 5);
  }
  EXPECT_EQ(HeapUsed(), before);
}

}  // namespace
