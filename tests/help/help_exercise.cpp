#include "help_exercise.h"

#include <algorithm>
#include <memory>
#include <set>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "memory_storage.h"
#include "platform/pc/heap.h"

std::string ExerciseHelpFile(const uint8_t* data, size_t size, uint16_t width) {
  const uint32_t before = HeapUsed();
  // What the file can justify: an index entry per 4 bytes, or a paragraph block
  // per 3 bytes (its header and text) plus the references.
  const uint64_t justified = uint64_t(size) * (1 + sizeof(HelpParagraph) / 3 + 1) + 64;
  auto* storage = new MemoryStorage(Bytes(data, data + size), false);
  {
    auto file = std::make_unique<HelpFile>(storage);
    if (HeapUsed() - before > justified) return "the index takes more than the file justifies";
    // A file that could not be opened: the viewer shows its message and reads no topic.
    const bool opened = storage->Status == errNone;
    if (!opened && file->Index->Count != 0) return "a failed open kept index entries";
    const int32_t count = file->Index->Count;
    // Contexts that share a topic record give the same topic: each record once, so
    // that an index of thousands of entries into one long text stays quick.
    std::set<int32_t> records;
    for (int32_t context = -1; opened && context <= count + 1; ++context) {
      if (context >= 0 && context < count && file->Index->Offsets[context] > 0 &&
          !records.insert(file->Index->Offsets[context]).second)
        continue;
      std::unique_ptr<HelpTopic> topic(LoadTopic(*file, context));
      if (HeapUsed() - before > 2 * justified + 256) return "a topic takes more than the file justifies";
      if (storage->Status != errNone) return "a read went past the end of the file";
      SetWidth(*topic, width);
      const int32_t lines = LineCount(*topic);
      for (int32_t n = lines + 2; n >= 0; n -= std::max<int32_t>(1, lines / 8)) GetLine(*topic, n);
      for (int32_t n = 1; n <= lines + 1; ++n) {
        const std::string line = GetLine(*topic, n);
        if (line.size() > 255) return "a line longer than 255 characters";
        if (n > lines && !line.empty()) return "a line past the last one";
      }
      for (uint16_t i = 0; i <= topic->RefCount + 1; ++i) {
        const RefPlace place = RefPosition(*topic, i);
        if (place.Line < 0 || place.Line > lines) return "a cross-reference on a line that does not exist";
      }
    }
  }
  if (HeapUsed() != before) return "blocks left on the heap";
  return "";
}
