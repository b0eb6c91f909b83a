/*
 * Checks the string blocks that NewStr takes from the heap and DisposeStr gives back, comparing
 * HeapUsed before and after. The first byte of a block holds the length, so a text costs its
 * length plus one byte, and an empty text is a null pointer that costs nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/utilities/heap_string.h"
#include "platform/pc/heap.h"
#include "support/headless_fixture.h"

class HeapStringTest : public HeadlessTest {};

TEST_F(HeapStringTest, EmptyIsNil) {
  const uint32_t used = HeapUsed();
  HeapString text = NewStr("");
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(HeapUsed(), used);
  EXPECT_EQ(StrView(text), "");
  DisposeStr(text);  // nil: nothing happens
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(HeapUsed(), used);
}

TEST_F(HeapStringTest, BlockOfLengthPlusOne) {
  const uint32_t used = HeapUsed();
  HeapString text = NewStr("Labyrinthe");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], 10);
  EXPECT_EQ(StrView(text), "Labyrinthe");
  EXPECT_EQ(HeapUsed(), used + 11);
  DisposeStr(text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(HeapUsed(), used);
}

TEST_F(HeapStringTest, LongTextIsCutTo255) {
  const std::string long_text(300, 'z');
  const uint32_t used = HeapUsed();
  HeapString text = NewStr(long_text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], 255);
  EXPECT_EQ(StrView(text), long_text.substr(0, 255));
  // The 255 characters kept plus the length byte; the 45 cut off take no heap.
  EXPECT_EQ(HeapUsed(), used + 256);
  DisposeStr(text);
  EXPECT_EQ(HeapUsed(), used);
}

TEST_F(HeapStringTest, KeepsEveryByte) {
  // The explicit 4 keeps the leading zero byte, at which a plain literal would end and leave the
  // string empty.
  const std::string bytes("\x00\x82\xFF~", 4);
  HeapString text = NewStr(bytes);
  EXPECT_EQ(StrView(text), bytes);
  DisposeStr(text);
}
