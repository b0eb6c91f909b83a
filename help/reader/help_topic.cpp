#include "help/reader/help_topic.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"

namespace {

constexpr uint32_t kLookAhead = 256;
constexpr size_t kMaxLine = 255;

bool IsSeparator(uint8_t byte) { return byte == ' ' || byte == 10 || byte == 13; }

// Calls step(line, start) for each line in order, start being the byte position of
// the line over the whole text; stops when step answers false.
template <typename Step>
void WalkLines(const HelpTopic& topic, Step step) {
  uint32_t before = 0;
  for (const HelpParagraph* paragraph = topic.First; paragraph != nullptr;
       paragraph = paragraph->Next) {
    uint32_t offset = 0;
    while (offset < paragraph->Length) {
      const uint32_t start = before + offset;
      if (!step(NextLine(*paragraph, offset, topic.Width), start)) return;
    }
    before += paragraph->Length;
  }
}

}  // namespace

HelpTopic::~HelpTopic() {
  while (First != nullptr) {
    HelpParagraph* next = First->Next;
    FreeMem(First->Block, ParagraphBlockSize(First->Length));
    delete First;
    First = next;
  }
  FreeMem(Refs, static_cast<uint32_t>(RefCount) * kCrossRefSize);
}

HelpParagraph* HelpTopic::AddParagraph(bool wrap, uint16_t length) {
  auto* block = static_cast<uint8_t*>(GetMem(ParagraphBlockSize(length)));
  auto* paragraph = new HelpParagraph{nullptr, uint8_t(wrap ? 1 : 0), length, block};
  (Last != nullptr ? Last->Next : First) = paragraph;
  Last = paragraph;
  Places.clear();
  return paragraph;
}

CrossRef HelpTopic::Ref(uint16_t i) const {
  if (i < 1 || i > RefCount) return {-1, 0, 0};
  const uint8_t* record = Refs + (i - 1) * kCrossRefSize;
  return {static_cast<int16_t>(record[0] | record[1] << 8),
          static_cast<uint16_t>(record[2] | record[3] << 8), record[4]};
}

void SetWidth(HelpTopic& topic, uint16_t width) {
  topic.Width = width;
  topic.CachedParagraph = nullptr;
  topic.CachedOffset = 0;
  topic.CachedLine = 32767;
}

std::string_view NextLine(const HelpParagraph& paragraph, uint32_t& offset, uint16_t width) {
  const uint8_t* text = paragraph.Text();
  const uint32_t length = paragraph.Length;
  if (offset >= length) return {};
  const uint32_t left = length - offset;
  uint32_t n = 0;
  while (n < kLookAhead && n < left && text[offset + n] != 13) ++n;
  if (n < kLookAhead && n < left) ++n;  // the carriage return belongs to the line
  n = std::min(n, left);
  // A line that ends at its return within the width needs no break: the bytes after
  // the return, separators too, begin the next line.
  const bool returns_within = n == width && text[offset + n - 1] == 13;
  if (paragraph.Wrap != 0 && width > 0 && n >= width && !returns_within) {
    uint32_t end = offset + width;
    if (end < length) {
      while (end > offset && !IsSeparator(text[end])) --end;
      end = end == offset ? offset + width : end + 1;
      n = end - offset;
    }
  }
  std::string_view line(reinterpret_cast<const char*>(text + offset), n);
  offset += n;
  if (!line.empty() && line.back() == 13) line.remove_suffix(1);
  return line;
}

int32_t LineCount(HelpTopic& topic) {
  int32_t count = 0;
  WalkLines(topic, [&](std::string_view, uint32_t) {
    ++count;
    return true;
  });
  return count;
}

std::string GetLine(HelpTopic& topic, int32_t n) {
  if (n < 1) return {};
  const HelpParagraph* paragraph = topic.First;
  uint32_t offset = 0;
  int32_t line = 0;
  if (topic.CachedParagraph != nullptr && n > topic.CachedLine) {
    paragraph = topic.CachedParagraph;
    offset = topic.CachedOffset;
    line = topic.CachedLine;
  }
  while (paragraph != nullptr) {
    if (offset >= paragraph->Length) {
      paragraph = paragraph->Next;
      offset = 0;
      continue;
    }
    const std::string_view text = NextLine(*paragraph, offset, topic.Width);
    if (++line == n) {
      topic.CachedParagraph = paragraph;
      topic.CachedOffset = offset;
      topic.CachedLine = n;
      return std::string(text.substr(0, kMaxLine));
    }
  }
  return {};
}

namespace {

// A reference at this position lies on line count (the lines that start before
// it), the last of them starting at start.
RefPlace PlaceOf(const CrossRef& ref, int32_t count, uint32_t start) {
  return {count, static_cast<int32_t>(ref.Position) - static_cast<int32_t>(start) - 1, ref.Length,
          ref.Target};
}

// Every reference's place in one walk: the references in order of position, each
// placed when the first line that starts at or after it is reached. Thousands of
// references over a long text then cost one walk, not one each.
void FindPlaces(HelpTopic& topic) {
  std::vector<CrossRef> refs;
  std::vector<uint16_t> order;
  for (uint16_t i = 1; i <= topic.RefCount; ++i) {
    refs.push_back(topic.Ref(i));
    order.push_back(uint16_t(i - 1));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&refs](uint16_t a, uint16_t b) { return refs[a].Position < refs[b].Position; });
  topic.Places.assign(refs.size(), RefPlace{});
  size_t next = 0;
  int32_t count = 0;
  uint32_t start = 0;
  WalkLines(topic, [&](std::string_view, uint32_t line_start) {
    for (; next < order.size() && refs[order[next]].Position <= line_start; ++next)
      topic.Places[order[next]] = PlaceOf(refs[order[next]], count, start);
    start = line_start;
    ++count;
    return next < order.size();
  });
  for (; next < order.size(); ++next) topic.Places[order[next]] = PlaceOf(refs[order[next]], count, start);
  topic.PlacesRefs = topic.Refs;
  topic.PlacesWidth = topic.Width;
}

}  // namespace

RefPlace RefPosition(HelpTopic& topic, uint16_t i) {
  if (i < 1 || i > topic.RefCount) return PlaceOf(topic.Ref(i), 0, 0);
  if (topic.Places.size() != topic.RefCount || topic.PlacesRefs != topic.Refs || topic.PlacesWidth != topic.Width)
    FindPlaces(topic);
  return topic.Places[i - 1];
}

HelpTopic* NoHelpTopic() {
  // An empty first line, then the message (a carriage return converts as itself).
  static const std::string kText = "\rDésolé. Aucune aide disponible dans ce contexte."_cp;
  auto* topic = new HelpTopic;
  HelpParagraph* paragraph = topic->AddParagraph(false, static_cast<uint16_t>(kText.size()));
  std::memcpy(paragraph->Text(), kText.data(), kText.size());
  return topic;
}
