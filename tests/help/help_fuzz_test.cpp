// Seeded mutations of the game's own help file through everything the viewer asks.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "help_exercise.h"
#include "help_fixture.h"

namespace {

// Reads the game's help file into memory and runs it through ExerciseHelpFile, first unchanged at
// four widths, then in 3000 damaged forms. Mutate works on a copy of the original bytes, so damage
// does not pile up from one input to the next. An empty answer means nothing went wrong. A file
// that cannot be opened reads as no bytes, so both tests check the size before they start.
Bytes GameHelpBytes() {
  std::ifstream in(BUILD_DIR "/qzlaby.HLP", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One to four changes: bytes flipped, 16- or 32-bit fields set to values that
// matter (0, -1, sign bits, the file's size around), a cut, a chunk copied in.
Bytes Mutate(const Bytes& original, std::mt19937& random) {
  Bytes bytes = original;
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
  const int changes = 1 + int(random() % 4);
  for (int k = 0; k < changes && !bytes.empty(); ++k) {
    const size_t at = pick(bytes.size());
    const int32_t size = int32_t(bytes.size());
    const int32_t values[] = {0, 1, -1, -2, 0x7FFF, 0x8000, 0xFFFF, INT32_MIN, INT32_MAX,
                              size, size - 1, size + 1, int32_t(at), 12, 255, 256};
    switch (random() % 6) {
      case 0:
        bytes[at] ^= uint8_t(1u << (random() % 8));
        break;
      case 1:
        bytes[at] = uint8_t(random());
        break;
      case 2:
      case 3: {
        const int32_t value = values[pick(std::size(values))];
        const size_t width = random() % 2 == 0 ? 2 : 4;
        // Low byte first, stopping at the end of the data: a 4-byte field at size - 2 gets only
        // its two low bytes written.
        for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
          bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
        break;
      }
      case 4:
        // A cut at 0 leaves nothing, and the loop's condition then ends the changes.
        bytes.resize(at);
        break;
      default: {
        const size_t from = pick(bytes.size()), length = pick(std::min<size_t>(bytes.size() - from, 64));
        bytes.insert(bytes.begin() + long(at), bytes.begin() + long(from), bytes.begin() + long(from + length));
      }
    }
  }
  return bytes;
}

TEST_F(HelpTest, TheGameHelpFileReadsCleanly) {
  const Bytes original = GameHelpBytes();
  ASSERT_GT(original.size(), 1000u);
  for (uint16_t width : {64, 0, 1, 7}) EXPECT_EQ(ExerciseHelpFile(original.data(), original.size(), width), "");
}

TEST_F(HelpTest, MutatedHelpFilesNeverReadPastTheEndNorLeakNorOverAllocate) {
  const Bytes original = GameHelpBytes();
  ASSERT_FALSE(original.empty());
  // The fixed seed gives the same inputs on every run over the same help file, so a failure's
  // input number is enough to reproduce it.
  std::mt19937 random(20261224);
  constexpr int kInputs = 3000;
  for (int i = 0; i < kInputs; ++i) {
    const Bytes bytes = Mutate(original, random);
    const uint16_t width = i % 5 == 0 ? uint16_t(random() % 80) : 64;
    const std::string fault = ExerciseHelpFile(bytes.data(), bytes.size(), width);
    ASSERT_EQ(fault, "") << "input " << i << " of " << bytes.size() << " bytes, width " << width;
  }
}

}  // namespace
