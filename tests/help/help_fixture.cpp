/*
 * Builds help files in memory, byte by byte, so tests can damage chosen fields. The Put functions
 * append little-endian values and the Poke functions overwrite them in place; BuildHelpFile uses
 * both, since header fields depend on sizes known only later. TopicOffset and Lines read back a
 * built file and a loaded topic.
 */
#include "help_fixture.h"

#include <algorithm>
#include <cstring>

#include "support/headless_fixture.h"

void PutInt16(Bytes& bytes, int32_t value) {
  bytes.push_back(uint8_t(value));
  bytes.push_back(uint8_t(value >> 8));
}

void PutInt32(Bytes& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(value) >> shift));
}

// Both bytes must already exist, because the vector is indexed and does not grow.
void PokeInt16(Bytes& bytes, size_t at, int32_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

void PokeInt32(Bytes& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

Bytes BuildHelpFile(const std::vector<TopicData>& topics) {
  Bytes file = {0x4F, 0x47, 0x48, 0x43};
  // Bytes 4 to 11 are placeholders, patched below; the first stored topic therefore starts at
  // offset 12.
  PutInt32(file, 0);
  PutInt32(file, 0);
  std::vector<int32_t> offsets;
  for (const TopicData& topic : topics) {
    if (topic.Paragraphs.empty() && topic.Refs.empty()) {
      offsets.push_back(0);
      continue;
    }
    offsets.push_back(int32_t(file.size()));
    PutInt16(file, int32_t(topic.Paragraphs.size()));
    for (const ParagraphData& paragraph : topic.Paragraphs) {
      PutInt16(file, int32_t(paragraph.Text.size()));
      file.push_back(paragraph.Wrap ? 1 : 0);
      file.insert(file.end(), paragraph.Text.begin(), paragraph.Text.end());
    }
    PutInt16(file, int32_t(topic.Refs.size()));
    for (const RefData& ref : topic.Refs) {
      PutInt16(file, ref.Target);
      PutInt16(file, ref.Position);
      file.push_back(ref.Length);
    }
  }
  // The index starts where the topics end, so its offset is taken before the count is appended.
  PokeInt32(file, 8, int32_t(file.size()));
  PutInt16(file, int32_t(offsets.size()));
  for (int32_t offset : offsets) PutInt32(file, offset);
  PokeInt32(file, 4, int32_t(file.size()) - 8);
  return file;
}

// Follows the header to the index, skips its 2-byte count and reads a 4-byte entry: context 1 is
// at index + 6.
int32_t TopicOffset(const Bytes& file, int context) {
  int32_t index = 0;
  std::memcpy(&index, file.data() + 8, 4);
  int32_t offset = 0;
  std::memcpy(&offset, file.data() + index + 2 + 4 * context, 4);
  return offset;
}

std::vector<std::string> Lines(HelpTopic& topic) {
  std::vector<std::string> lines;
  const int32_t count = LineCount(topic);
  for (int32_t n = 1; n <= count; ++n) lines.push_back(GetLine(topic, n));
  return lines;
}

void HelpTest::SetUp() { ResetPlatform(); }
