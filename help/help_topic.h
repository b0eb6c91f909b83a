#pragma once
// A help topic: paragraphs of code page 437 text (a carriage return ends a line),
// the cross-references that mark spans of it, and the line layout at a wrap width.
#include <cstdint>
#include <string>
#include <string_view>

// One block of sizeof(HelpParagraph) + Length bytes on the heap, text after the header.
struct HelpParagraph {
  HelpParagraph* Next;
  uint8_t Wrap;  // not 0: long lines are word-wrapped to the width
  uint16_t Length;
  uint8_t* Text() { return reinterpret_cast<uint8_t*>(this + 1); }
  const uint8_t* Text() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

// A cross-reference as stored: target (signed 16), 1-based position over the
// whole text (16), length (8): 5 bytes.
constexpr uint16_t CrossRefSize = 5;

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
  uint8_t* Refs = nullptr;  // RefCount records of CrossRefSize bytes
  uint16_t Width = 0;       // wrap width; 0 until the viewer sets it
  // The line cache: where the line after CachedLine starts.
  const HelpParagraph* CachedParagraph = nullptr;
  uint32_t CachedOffset = 0;
  int32_t CachedLine = 32767;  // 32767: empty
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
