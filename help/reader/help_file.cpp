#include "help/reader/help_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "help/reader/help_topic.h"
#include "platform/pc/heap.h"

namespace {

int16_t ReadInt16(Storage& medium) {
  uint8_t bytes[2] = {};
  medium.Read(bytes, 2);
  return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

int32_t ReadInt32(Storage& medium) {
  uint8_t bytes[4] = {};
  medium.Read(bytes, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 |
                              static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteInt32(Storage& medium, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                            uint8_t(bits >> 24)};
  medium.Write(bytes, 4);
}

// Reads count bytes in pieces the storage takes.
void ReadBytes(Storage& medium, uint8_t* buffer, uint32_t count) {
  while (count > 0) {
    const auto piece = static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFF0));
    medium.Read(buffer, piece);
    buffer += piece;
    count -= piece;
  }
}

// The bytes of the file from this position on: what a record there can hold.
int64_t BytesFrom(const HelpFile& file, int64_t position) { return file.Size - position; }

}  // namespace

HelpFile::HelpFile(Storage* storage) : Medium(storage), Index(new HelpIndex) {
  Medium->Seek(0);
  Size = std::max<int32_t>(Medium->GetSize(), 0);
  uint8_t signature[4] = {};
  if (Size > 4) Medium->Read(signature, 4);
  if (Medium->Status == errNone && Size > 4 && std::memcmp(signature, kHelpSignature, 4) == 0) {
    // A header cut short, or an index the file cannot hold, is a failed read: the
    // status tells the viewer that the file cannot be opened.
    if (Size < 12) {
      Medium->Error(errRead, 0);
      return;
    }
    Medium->Seek(8);
    IndexOffset = ReadInt32(*Medium);
    if (IndexOffset < 0 || BytesFrom(*this, IndexOffset) < 2) {
      Medium->Error(errRead, 0);
      return;
    }
    Medium->Seek(IndexOffset);
    // Only the entries that the file holds.
    const auto count = static_cast<uint16_t>(std::min<int64_t>(
        static_cast<uint16_t>(ReadInt16(*Medium)), BytesFrom(*this, int64_t(IndexOffset) + 2) / 4));
    if (count == 0 || Medium->Status != errNone) return;
    auto* offsets = static_cast<int32_t*>(TryGetMem(uint32_t(count) * 4));
    if (offsets == nullptr) return;
    for (uint16_t i = 0; i < count; ++i) offsets[i] = ReadInt32(*Medium);
    Index->Count = count;
    Index->Offsets = offsets;
    return;
  }
  IndexOffset = 12;
  Medium->Seek(12);
  NewFile = true;
}

HelpFile::~HelpFile() {
  if (NewFile) {
    Medium->Seek(IndexOffset);
    const uint8_t count[2] = {uint8_t(Index->Count), uint8_t(Index->Count >> 8)};
    Medium->Write(count, 2);
    for (uint16_t i = 0; i < Index->Count; ++i) WriteInt32(*Medium, Index->Offsets[i]);
    const int32_t size = Medium->GetSize();
    Medium->Seek(0);
    Medium->Write(kHelpSignature, 4);
    WriteInt32(*Medium, size - 8);
    WriteInt32(*Medium, IndexOffset);
  }
  Medium->Done(true);
  FreeMem(Index->Offsets, uint32_t(Index->Count) * 4);
  delete Index;
}

HelpTopic* LoadTopic(HelpFile& file, int32_t context) {
  int32_t offset = 0;
  if (context >= 0 && context < file.Index->Count) offset = file.Index->Offsets[context];
  if (offset <= 0 || BytesFrom(file, offset) < 2 || file.Medium->Status != errNone)
    return NoHelpTopic();
  Storage& medium = *file.Medium;
  medium.Seek(offset);
  // A topic the heap cannot hold is the heap overflow of run-time error 203: what
  // was loaded of it goes back first.
  auto topic = std::make_unique<HelpTopic>();
  int64_t at = int64_t(offset) + 2;
  const int16_t paragraphs = ReadInt16(medium);
  // A record cut short keeps what the file holds of it.
  for (int16_t p = 0; p < paragraphs; ++p) {
    if (BytesFrom(file, at) < 3) return topic.release();
    const auto length = static_cast<uint16_t>(ReadInt16(medium));
    uint8_t wrap = 0;
    medium.Read(&wrap, 1);
    at += 3;
    const auto kept = static_cast<uint32_t>(std::min<int64_t>(length, BytesFrom(file, at)));
    HelpParagraph* paragraph = topic->AddParagraph(wrap != 0, static_cast<uint16_t>(kept));
    ReadBytes(medium, paragraph->Text(), kept);
    at += kept;
    if (kept < length) return topic.release();
  }
  if (BytesFrom(file, at) < 2) return topic.release();
  const auto count = static_cast<uint16_t>(
      std::min<int64_t>(static_cast<uint16_t>(ReadInt16(medium)), BytesFrom(file, at + 2) / kCrossRefSize));
  if (count == 0) return topic.release();
  auto* refs = static_cast<uint8_t*>(GetMem(uint32_t(count) * kCrossRefSize));
  ReadBytes(medium, refs, uint32_t(count) * kCrossRefSize);
  topic->RefCount = count;
  topic->Refs = refs;
  return topic.release();
}
