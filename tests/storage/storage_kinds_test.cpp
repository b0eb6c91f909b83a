// What every kind shares: round trips, CountLines, and sticky status.
#include <cstring>

#include "platform/pc/heap.h"
#include "storage/ems_storage.h"
#include "storage/heap_storage.h"
#include "storage/xms_storage.h"
#include "storage_fixture.h"

namespace {

// Runs each test once per kind and owns the storage under test through storage_. A test that ends
// its storage itself must set storage_ back to null, or TearDown calls Done on it a second time.
class StorageKindTest : public StorageTest, public testing::WithParamInterface<Kind> {
 protected:
  void TearDown() override {
    // Comes before the base TearDown, which removes the directory where the file kinds keep their
    // file.
    if (storage_ != nullptr) storage_->Done(true);
    StorageTest::TearDown();
  }
  // Overwrites storage_ without ending what it held, so a test making several storages calls Done
  // between them.
  Storage& Make(int32_t size) {
    storage_ = MakeStorage(GetParam(), size, Dir().string());
    EXPECT_EQ(storage_->Status, errNone);
    return *storage_;
  }
  Storage* storage_ = nullptr;
};

// The result becomes part of the test's name, where gtest accepts only letters, digits and
// underscores.
std::string Name(const testing::TestParamInfo<Kind>& info) { return KindName(info.param); }

const Kind kAllKinds[] = {Kind::kFile, Kind::kTempFile, Kind::kHeap, Kind::kEms, Kind::kXms};

TEST_P(StorageKindTest, AnImageRoundTripsInRows) {
  constexpr size_t kRow = 326;
  // The heap kind holds at most 65519 bytes; the others take 150 KB.
  const size_t rows = GetParam() == Kind::kHeap ? kHeapStorageLimit / kRow : 150 * 1024 / kRow + 1;
  // The heap kind gets 65519 / 326 = 200 rows, 65200 bytes; the others get 472 rows, 153872 bytes.
  // As 326 does not divide 16384, rows cross such block boundaries: row 50 covers bytes 16300 to
  // 16625.
  const auto image = PseudoRandomBytes(rows * kRow, 1234);
  Storage& storage = Make(static_cast<int32_t>(image.size()));
  for (size_t r = 0; r < rows; ++r) storage.Write(image.data() + r * kRow, kRow);
  EXPECT_EQ(storage.GetSize(), static_cast<int32_t>(image.size()));
  storage.Seek(0);
  std::vector<uint8_t> back(image.size());
  for (size_t r = 0; r < rows; ++r) storage.Read(back.data() + r * kRow, kRow);
  EXPECT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.GetPos(), static_cast<int32_t>(image.size()));
  EXPECT_TRUE(back == image);
}

// A carriage return counts once at least one byte follows it, and a line feed right after it
// belongs to the same end. A final lone return or a lone line feed counts nothing, so
// "a\rb\r\nc\n\r" has 2.
TEST_P(StorageKindTest, CountLinesCountsEndedLinesAndRestoresTheStream) {
  struct Case {
    std::string text;
    int32_t lines;
  };
  const Case cases[] = {
      {"a\r\nb\rc", 2}, {"", 0},    {"a\r", 0},           {"a\r\nb\r", 1},
      {"a\r\n", 1},     {"abc", 0}, {"\r\n\r\n\r\nx", 3}, {"a\rb\r\nc\n\r", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    Storage& storage = Make(64);
    storage.Write(c.text.data(), static_cast<uint16_t>(c.text.size()));
    // Starting in the middle shows that the whole stream is counted: the first text has 6 bytes,
    // and from position 3 on only one ended line is left.
    const int32_t position = static_cast<int32_t>(c.text.size() / 2);
    storage.Seek(position);
    EXPECT_EQ(storage.CountLines(), c.lines);
    EXPECT_EQ(storage.Status, errNone);
    EXPECT_EQ(storage.ErrorInfo, 0);
    EXPECT_EQ(storage.GetPos(), position);
    storage_->Done(true);
    storage_ = nullptr;
  }
}

TEST_P(StorageKindTest, SkipLinePassesOneLineEnd) {
  Storage& storage = Make(64);
  WriteText(storage, "ab\r\ncd\ref");
  storage.SkipLine();
  // The text puts the first return at 2 and its line feed at 3, so the next line starts at 4. The
  // second return is at 6 with 'e' behind it, which SkipLine must leave unread.
  EXPECT_EQ(storage.GetPos(), 4);
  storage.SkipLine();
  EXPECT_EQ(storage.GetPos(), 7);  // the lone carriage return's next byte stays
  char out = 0;
  storage.Read(&out, 1);
  EXPECT_EQ(out, 'e');
}

TEST_P(StorageKindTest, AnErrorIsStickyUntilCountLines) {
  Storage& storage = Make(64);
  WriteText(storage, "0123456789");
  storage.Seek(6);
  uint8_t out[8];
  std::memset(out, 0xEE, sizeof out);
  // Only 4 of the 8 bytes exist. The kinds that clear the buffer clear all of it, including the
  // part that could have been read.
  storage.Read(out, 8);  // passes the end
  EXPECT_EQ(storage.Status, errRead);
  EXPECT_EQ(storage.ErrorInfo, 0);
  const bool zeroes = GetParam() != Kind::kHeap;  // the heap kind leaves the buffer alone
  for (uint8_t byte : out) EXPECT_EQ(byte, zeroes ? 0 : 0xEE);

  storage.Seek(0);
  storage.Write("XY", 2);  // ignored
  std::memset(out, 0xEE, sizeof out);
  storage.Read(out, 2);
  EXPECT_EQ(out[0], zeroes ? 0 : 0xEE);
  EXPECT_EQ(storage.Status, errRead);

  // Called for its side effect: it clears the error. Size and text afterwards prove that the "XY"
  // written in the error state never reached the storage.
  storage.CountLines();
  ASSERT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.GetSize(), 10);
  storage.Seek(0);
  char text[10];
  storage.Read(text, 10);
  EXPECT_EQ(std::string(text, 10), "0123456789");
}

INSTANTIATE_TEST_SUITE_P(AllKinds, StorageKindTest, testing::ValuesIn(kAllKinds), Name);

}  // namespace
