#pragma once
// The help file: a signature, the size, the offset of the context index, and topic
// records that the index points at. Read through a storage that it owns.
#include <cstdint>

#include "storage/storage.h"

class HelpTopic;

// The signature "OGHC" at offset 0.
constexpr uint8_t kHelpSignature[4] = {0x4F, 0x47, 0x48, 0x43};

struct HelpIndex {
  uint16_t Count = 0;
  int32_t* Offsets = nullptr;  // Count entries on the heap; 0 or less: no topic
};

class HelpFile {
 public:
  // Never fails: a file without the signature, or whose index holds fewer entries
  // than it counts, has the entries it holds (none without the signature); every
  // other context gives the no-help topic. A signed file whose header or index
  // lies past its end leaves the storage's Status set, as a failed read does.
  explicit HelpFile(Storage* storage);
  // A file without the signature gets a fresh header and index written before
  // the storage is released (writes that fail, on a file opened for reading,
  // change nothing).
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  Storage* Medium;  // owned
  bool NewFile = false;
  HelpIndex* Index;  // owned
  int32_t IndexOffset = 12;
  int32_t Size = 0;  // of the storage when opened: what every record must fit in
};

// Always a topic: the no-help topic for a context without one. The caller owns it.
// A topic larger than the free heap ends the program with run-time error 203.
HelpTopic* LoadTopic(HelpFile& file, int32_t context);
