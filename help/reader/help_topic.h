#pragma once
// A help topic: paragraphs of code page 437 text (a carriage return ends a line),
// the cross-references that mark spans of it, and the line layout at a wrap width.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the heap counts for a paragraph: a block of its link, flag and length
// (7 bytes) followed by its text.
constexpr uint32_t kParagraphHeaderSize = 7;
constexpr uint32_t ParagraphBlockSize(uint32_t length) { return kParagraphHeaderSize + length; }

// A paragraph of a topic. The link and fields stand here, in a host object like
// a view; the counted heap block of ParagraphBlockSize(Length) bytes holds the
// text, so the count is the block's and the text never reaches past it.
struct HelpParagraph {
  HelpParagraph* Next;
  uint8_t Wrap;  // not 0: long lines are word-wrapped to the width
  uint16_t Length;
  uint8_t* Block;  // from GetMem; the text at its start
  uint8_t* Text() { return Block; }
  const uint8_t* Text() const { return Block; }
};

// A cross-reference as stored: target (signed 16), 1-based position over the
// whole text (16), length (8): 5 bytes.
constexpr uint16_t kCrossRefSize = 5;

struct CrossRef {
  int16_t Target;  // -1 marks a span; other negative targets lead nowhere either
  uint16_t Position;
  uint8_t Length;
};

struct RefPlace {
  int32_t Line;    // 1-based; 0 for position 0
  int32_t Column;  // 0-based
  uint8_t Length;
  int16_t Target;
};

class HelpTopic {
 public:
  HelpTopic() = default;
  ~HelpTopic();  // returns every paragraph block and the cross-references
  HelpTopic(const HelpTopic&) = delete;
  HelpTopic& operator=(const HelpTopic&) = delete;

  // Appends a paragraph of this length; its text is to be filled in.
  HelpParagraph* AddParagraph(bool wrap, uint16_t length);
  CrossRef Ref(uint16_t i) const;  // 1-based

  HelpParagraph* First = nullptr;
  HelpParagraph* Last = nullptr;  // where the next paragraph is linked
  uint16_t RefCount = 0;
  uint8_t* Refs = nullptr;  // RefCount records of kCrossRefSize bytes
  uint16_t Width = 0;       // wrap width; 0 until the viewer sets it
  // The line cache: where the line after CachedLine starts.
  const HelpParagraph* CachedParagraph = nullptr;
  uint32_t CachedOffset = 0;
  int32_t CachedLine = 32767;  // 32767: empty
  // Where every cross-reference lies, found in one walk over the lines when the
  // first is asked for; built again when the width, a paragraph or the
  // references change.
  std::vector<RefPlace> Places;
  const uint8_t* PlacesRefs = nullptr;
  uint16_t PlacesWidth = 0;
};

// Sets the wrap width and empties the line cache.
void SetWidth(HelpTopic& topic, uint16_t width);
// The line that starts at this offset of the paragraph, without the carriage
// return that ends it; the offset moves past the line. A width of 0 wraps nothing.
std::string_view NextLine(const HelpParagraph& paragraph, uint32_t& offset, uint16_t width);
int32_t LineCount(HelpTopic& topic);
// Line n (1-based), at most 255 characters; empty past the last line.
std::string GetLine(HelpTopic& topic, int32_t n);
RefPlace RefPosition(HelpTopic& topic, uint16_t i);

// The topic shown for a context without help.
HelpTopic* NoHelpTopic();
