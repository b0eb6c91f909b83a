// Builds the help file from its readable source.
//
//   make_help SOURCE OUTPUT [WIDTH]
//
// The source is UTF-8 text, one topic after another:
//   # ...          a comment line, dropped
//   @N title       starts the topic of context N (0..32767, digits only, then the
//                  end of the line or a blank); the title is a note
//   %Heading       a heading line: shown in the heading colour, percent sign dropped
//   |text          a line kept as it stands (the "|" is dropped)
//   (empty line)   an empty line
//   other lines    running text: consecutive lines join, with one space, into one
//                  paragraph that the viewer wraps to its width
// In any text, {words|N} marks a cross-reference to context N and {words} a span
// shown in the mark colour that leads nowhere; "{{" stands for "{". In running text
// the blanks of a link become no-break spaces, so a link never starts a new line
// in its middle.
//
// Running text becomes a paragraph with the wrap flag set, every other run of lines
// one without it; each line ends with a carriage return. The file is written in code
// page 437: a character that the page lacks is an error, as is a line or word wider
// than WIDTH columns (64, the viewer's), a link cut across two lines at that width,
// or a link to a context without a topic. Every error names the source file and
// line; no output is left behind then. The file image is read back through the
// help reader to check the layout before it is written.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "platform/graphics/cp437.h"

namespace {

struct SourceError {
  int line;
  std::string message;
};

struct Link {
  int16_t target;
  uint32_t position;  // 1-based over the topic's text
  std::string text;   // code page 437
  int line;
};

struct Paragraph {
  bool wrap;
  std::string text;  // code page 437
  // Where each source line starts in the text: (offset, line number).
  std::vector<std::pair<uint32_t, int>> starts;
  // The source line that holds this offset of the text.
  int LineAt(uint32_t offset) const {
    int line = starts.front().second;
    for (const auto& [at, number] : starts)
      if (at <= offset) line = number;
    return line;
  }
};

struct Topic {
  int line;
  std::vector<Paragraph> paragraphs;
  std::vector<Link> links;
  uint32_t size = 0;  // bytes of text so far
};

// A whole decimal number from least to most: an optional minus sign, then digits
// only; nothing else, not even a blank.
std::optional<int> Number(std::string_view text, int least, int most) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < least || value > most) return std::nullopt;
  return value;
}

// UTF-8 to code page 437, character by character; control characters are errors.
std::string ToPage(const std::string& utf8, int line) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t code;
    if (!DecodeUtf8(utf8, i, code)) throw SourceError{line, "invalid UTF-8"};
    if (code < 0x20 || code == 0x7F) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%02X", unsigned(code));
      throw SourceError{line, std::string("control character ") + hex + " in the text"};
    }
    const int byte = Cp437FromUnicode(code);
    if (byte < 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", unsigned(code));
      throw SourceError{line, std::string("character ") + hex + " has no code page 437 form"};
    }
    out += static_cast<char>(byte);
  }
  return out;
}

// Appends the line's text to the paragraph, turning its links into references.
void AddText(Topic& topic, Paragraph& paragraph, const std::string& utf8, int line) {
  size_t i = 0;
  auto append = [&](const std::string& page) {
    paragraph.text += page;
    topic.size += uint32_t(page.size());
  };
  std::string plain;
  while (i < utf8.size()) {
    if (utf8.compare(i, 2, "{{") == 0) {
      plain += '{';
      i += 2;
      continue;
    }
    if (utf8[i] != '{') {
      plain += utf8[i++];
      continue;
    }
    append(ToPage(plain, line));
    plain.clear();
    const size_t close = utf8.find('}', i);
    if (close == std::string::npos) throw SourceError{line, "link without its closing \"}\""};
    const std::string inside = utf8.substr(i + 1, close - i - 1);
    const size_t bar = inside.find('|');
    std::string words = inside.substr(0, bar);
    int16_t target = -1;
    if (bar != std::string::npos) {
      const std::string number = inside.substr(bar + 1);
      const std::optional<int> value = Number(number, -32768, 32767);
      if (!value) throw SourceError{line, "link target \"" + number + "\" is not a context number"};
      target = int16_t(*value);
    }
    if (words.empty() || words.find('{') != std::string::npos)
      throw SourceError{line, "link without words"};
    std::string page = ToPage(words, line);
    // Running text never breaks a line inside a link: its blanks become the
    // no-break space of the page, which shows as a blank.
    if (paragraph.wrap)
      for (char& c : page)
        if (c == ' ') c = char(0xFF);
    if (page.size() > 255) throw SourceError{line, "link longer than 255 characters"};
    topic.links.push_back({target, topic.size + 1, page, line});
    append(page);
    i = close + 1;
  }
  append(ToPage(plain, line));
}

std::map<int, Topic> Parse(std::istream& in) {
  std::map<int, Topic> topics;
  Topic* topic = nullptr;
  std::string raw;
  int line = 0;
  bool joining = false;  // the last line was running text
  int blanks = 0;         // empty lines waiting for more text in their topic
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (!raw.empty() && raw[0] == '#') continue;
    if (raw.find_first_not_of(' ') == std::string::npos) raw.clear();
    if (!raw.empty() && raw[0] == '@') {
      // The number, then the end of the line or a blank before the title.
      const size_t end = std::min(raw.find(' '), raw.size());
      const std::optional<int> number = Number(std::string_view(raw).substr(1, end - 1), 0, 32767);
      if (!number) throw SourceError{line, "\"@\" without a context number from 0 to 32767"};
      const int context = *number;
      if (topics.count(context) != 0)
        throw SourceError{line, "context " + std::to_string(context) + " has a topic already (line " +
                                    std::to_string(topics[context].line) + ")"};
      topic = &topics[context];
      topic->line = line;
      joining = false;
      blanks = 0;
      continue;
    }
    if (topic == nullptr) {
      if (raw.find_first_not_of(' ') == std::string::npos) continue;
      throw SourceError{line, "text before the first \"@\""};
    }
    // Empty lines at the end of a topic are dropped.
    if (raw.empty()) {
      ++blanks;
      joining = false;
      continue;
    }
    for (; blanks > 0; --blanks) {
      if (topic->paragraphs.empty() || topic->paragraphs.back().wrap)
        topic->paragraphs.push_back({false, "", {}});
      Paragraph& paragraph = topic->paragraphs.back();
      paragraph.starts.emplace_back(uint32_t(paragraph.text.size()), line - blanks);
      topic->paragraphs.back().text += '\r';
      ++topic->size;
    }
    const bool running = raw[0] != '%' && raw[0] != '|';
    if (running) {
      if (raw[0] == ' ' || raw.back() == ' ')
        throw SourceError{line, "running text starts or ends with a blank"};
      if (!joining) topic->paragraphs.push_back({true, "", {}});
      Paragraph& paragraph = topic->paragraphs.back();
      if (joining) {
        // The carriage return that ended the previous line becomes a space.
        paragraph.text.back() = ' ';
      }
      paragraph.starts.emplace_back(uint32_t(paragraph.text.size()), line);
      AddText(*topic, paragraph, raw, line);
      paragraph.text += '\r';
      ++topic->size;
      joining = true;
      continue;
    }
    if (topic->paragraphs.empty() || topic->paragraphs.back().wrap)
      topic->paragraphs.push_back({false, "", {}});
    Paragraph& paragraph = topic->paragraphs.back();
    paragraph.starts.emplace_back(uint32_t(paragraph.text.size()), line);
    AddText(*topic, paragraph, raw[0] == '|' ? raw.substr(1) : raw, line);
    paragraph.text += '\r';
    ++topic->size;
    joining = false;
  }
  for (const auto& [context, t] : topics) {
    if (t.size > 0xFFFF) throw SourceError{t.line, "topic longer than 65535 bytes"};
    for (const Paragraph& p : t.paragraphs)
      if (p.text.size() > 0xFFFF) throw SourceError{p.starts.front().second, "paragraph longer than 65535 bytes"};
    for (const Link& link : t.links)
      if (link.target >= 0 && topics.count(link.target) == 0)
        throw SourceError{link.line, "link to context " + std::to_string(link.target) + ", which has no topic"};
  }
  if (topics.empty()) throw SourceError{line, "no topic"};
  return topics;
}

void PutInt16(std::string& out, int32_t value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

void PutInt32(std::string& out, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += char((uint32_t(value) >> shift) & 0xFF);
}

std::string Image(const std::map<int, Topic>& topics) {
  std::string out = "OGHC";
  PutInt32(out, 0);
  PutInt32(out, 0);
  const int count = topics.rbegin()->first + 1;
  std::vector<int32_t> offsets(size_t(count), 0);
  for (const auto& [context, topic] : topics) {
    offsets[size_t(context)] = int32_t(out.size());
    PutInt16(out, int32_t(topic.paragraphs.size()));
    for (const Paragraph& paragraph : topic.paragraphs) {
      PutInt16(out, int32_t(paragraph.text.size()));
      out += char(paragraph.wrap ? 1 : 0);
      out += paragraph.text;
    }
    PutInt16(out, int32_t(topic.links.size()));
    for (const Link& link : topic.links) {
      PutInt16(out, link.target);
      PutInt16(out, int32_t(link.position));
      out += char(link.text.size());
    }
  }
  const auto index = int32_t(out.size());
  PutInt16(out, count);
  for (int32_t offset : offsets) PutInt32(out, offset);
  const auto size = int32_t(out.size());
  for (int i = 0; i < 4; ++i) {
    out[size_t(4 + i)] = char((uint32_t(size - 8) >> (8 * i)) & 0xFF);
    out[size_t(8 + i)] = char((uint32_t(index) >> (8 * i)) & 0xFF);
  }
  return out;
}

// The file image as the reader sees a file opened for reading.
class ImageStorage : public Storage {
 public:
  explicit ImageStorage(const std::string& image) : image_(image) {}
  int32_t GetPos() override { return Status == errNone ? position_ : -1; }
  int32_t GetSize() override { return Status == errNone ? int32_t(image_.size()) : -1; }
  void Read(void* buffer, uint16_t count) override {
    if (Status == errNone && (position_ < 0 || size_t(position_) + count > image_.size()))
      Error(errRead, 0);
    if (Status != errNone) return ZeroFill(buffer, count);
    std::memcpy(buffer, image_.data() + position_, count);
    position_ += count;
  }
  void Seek(int32_t position) override {
    if (Status == errNone) position_ = position;
  }
  void Truncate() override { Error(errAccess, 5); }
  void Write(const void*, uint16_t) override { Error(errAccess, 5); }

 private:
  const std::string& image_;
  int32_t position_ = 0;
};

// Reads the image back and checks every line and link at the width.
void CheckLayout(const std::string& image, const std::map<int, Topic>& topics, uint16_t width) {
  HelpFile file(new ImageStorage(image));
  for (const auto& [context, source] : topics) {
    std::unique_ptr<HelpTopic> topic(LoadTopic(file, context));
    SetWidth(*topic, width);
    if (topic->RefCount != source.links.size())
      throw SourceError{source.line, "the topic does not read back"};
    // Source line of each display line: walk the paragraphs alongside.
    for (size_t p = 0; p < source.paragraphs.size(); ++p) {
      const Paragraph& paragraph = source.paragraphs[p];
      HelpParagraph* stored = topic->First;
      for (size_t k = 0; k < p && stored != nullptr; ++k) stored = stored->Next;
      if (stored == nullptr) throw SourceError{source.line, "the topic does not read back"};
      uint32_t offset = 0;
      while (offset < stored->Length) {
        const uint32_t start = offset;
        std::string_view line = NextLine(*stored, offset, width);
        // A word wider than the width is cut in the middle.
        const uint8_t* text = stored->Text();
        const bool cut = paragraph.wrap && line.size() == width && offset < stored->Length &&
                         line.back() != ' ' && text[offset] != ' ' && text[offset] != 13;
        const int at = paragraph.LineAt(start);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        const size_t columns = !paragraph.wrap && !line.empty() && line[0] == '%' ? line.size() - 1 : line.size();
        if (columns > width || cut)
          throw SourceError{at, (paragraph.wrap ? "a word wider than " : "a line wider than ") +
                                    std::to_string(width) + " columns"};
        if (paragraph.wrap && !line.empty() && line[0] == '%')
          throw SourceError{at, "running text would show a line starting with \"%\" as a heading"};
      }
    }
    for (uint16_t i = 1; i <= topic->RefCount; ++i) {
      const RefPlace place = RefPosition(*topic, i);
      const std::string line = GetLine(*topic, place.Line);
      const Link& link = source.links[i - 1];
      if (place.Column < 0 || size_t(place.Column) + place.Length > line.size())
        throw SourceError{link.line, "link \"" + FromCp437(link.text) + "\" is cut across two lines at " +
                                         std::to_string(width) + " columns"};
    }
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_help: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return Fail("usage: make_help SOURCE OUTPUT [WIDTH]");
  const std::string source = argv[1], output = argv[2];
  int width = 64;
  if (argc == 4) {
    const std::optional<int> number = Number(argv[3], 1, 255);
    if (!number) return Fail("WIDTH must lie between 1 and 255");
    width = *number;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(source, ignored)) return Fail(source + ": is a directory, not a file");
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(source + ": cannot be read");
  const std::string temporary = output + ".tmp";
  try {
    const std::map<int, Topic> topics = Parse(in);
    const std::string image = Image(topics);
    CheckLayout(image, topics, uint16_t(width));
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(image.data(), std::streamsize(image.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      return Fail(temporary + ": cannot be written");
    }
  } catch (const SourceError& error) {
    std::filesystem::remove(temporary);
    return Fail(source + ":" + std::to_string(error.line) + ": " + error.message);
  }
  std::filesystem::rename(temporary, output);
  return 0;
}
