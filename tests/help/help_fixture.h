#pragma once
// Help files built in memory for the help tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "memory_storage.h"
#include "storage/storage.h"

struct ParagraphData {
  bool Wrap;
  std::string Text;  // code page 437
};

struct RefData {
  int16_t Target;
  uint16_t Position;
  uint8_t Length;
};

struct TopicData {
  std::vector<ParagraphData> Paragraphs;
  std::vector<RefData> Refs;
};

void PutInt16(Bytes& bytes, int32_t value);
void PutInt32(Bytes& bytes, int32_t value);
void PokeInt16(Bytes& bytes, size_t at, int32_t value);
void PokeInt32(Bytes& bytes, size_t at, int32_t value);

// A signed help file with the topics for contexts 0, 1, ...; a context whose
// topic has no paragraphs and no references gets offset 0.
Bytes BuildHelpFile(const std::vector<TopicData>& topics);
// The offset of context c's topic in a file built above.
int32_t TopicOffset(const Bytes& file, int context);

// Every line of the topic, from GetLine.
std::vector<std::string> Lines(HelpTopic& topic);

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
