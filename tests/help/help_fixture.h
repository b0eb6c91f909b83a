#pragma once
// Help files built in memory, and a storage over a byte vector that fails the way
// a file does (short reads deliver zeros and stick, writes to a read-only one fail).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_topic.h"
#include "storage/storage.h"

struct ParagraphSpec {
  bool Wrap;
  std::string Text;  // code page 437
};

struct RefSpec {
  int16_t Target;
  uint16_t Position;
  uint8_t Length;
};

struct TopicSpec {
  std::vector<ParagraphSpec> Paragraphs;
  std::vector<RefSpec> Refs;
};

using Bytes = std::vector<uint8_t>;

void PutInt16(Bytes& bytes, int32_t value);
void PutInt32(Bytes& bytes, int32_t value);
void PokeInt16(Bytes& bytes, size_t at, int32_t value);
void PokeInt32(Bytes& bytes, size_t at, int32_t value);

// A signed help file with the topics for contexts 0, 1, ...; a context whose
// topic has no paragraphs and no references gets offset 0.
Bytes BuildHelpFile(const std::vector<TopicSpec>& topics);
// The offset of context c's topic in a file built above.
int32_t TopicOffset(const Bytes& file, int context);

class MemoryStorage : public Storage {
 public:
  MemoryStorage(Bytes bytes, bool writable) : Data(std::move(bytes)), Writable(writable) {}
  int32_t GetPos() override { return Status == errNone ? Position : -1; }
  int32_t GetSize() override { return Status == errNone ? int32_t(Data.size()) : -1; }
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  Bytes Data;
  bool Writable;
  int32_t Position = 0;
  int32_t Reads = 0;
};

// Every line of the topic, from GetLine.
std::vector<std::string> Lines(HelpTopic& topic);

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
