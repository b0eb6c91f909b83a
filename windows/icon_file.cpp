/*
 * Fetches single icon records from the file named through SetIconFile, which has to run first:
 * without a name LoadIcon returns nullptr. The file is opened anew for each load, and the block
 * belongs to the caller until FreeIcon takes it back.
 */
#include "windows/icon_file.h"

#include "app/utilities/locate_file.h"
#include "platform/pc/dos.h"
#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "storage/file_storage.h"

std::string IconFileName;
uint16_t IconRecordSize = 518;

void SetIconFile(uint16_t record_size, std::string_view name) {
  IconFileName = LocateFile(name.substr(0, kMaxPathLength));
  IconRecordSize = record_size;
}

uint8_t* LoadIcon(uint16_t index) {
  if (index == 0 || IconFileName.empty() || IconRecordSize == 0) return nullptr;
  auto* file = new FileStorage(IconFileName, dosOpenRead, 0);
  uint8_t* icon = nullptr;
  if (file->Status == errNone) {
    // Indexes count from 1, as 0 means no icon: with 518-byte records, index 3 starts at byte
    // 1036.
    file->Seek(static_cast<int32_t>(index - 1) * IconRecordSize);
    if (file->Status == errNone) {
      icon = static_cast<uint8_t*>(GetMem(IconRecordSize));
      // A short read leaves the block zero-filled.
      file->Read(icon, IconRecordSize);
    }
  }
  file->Done(true);
  return icon;
}

void FreeIcon(uint8_t*& icon) {
  if (icon == nullptr) return;
  // The size must still be the one LoadIcon allocated with, so IconRecordSize may not change while
  // icons are held.
  FreeMem(icon, IconRecordSize);
  icon = nullptr;
}

bool IconImageFits(const uint8_t* image, uint16_t block_size) {
  if (image == nullptr || block_size < 4) return false;
  // The header holds width - 1 and height - 1 as little-endian words.
  const int width = (image[0] | image[1] << 8) + 1;
  const int height = (image[2] | image[3] << 8) + 1;
  return ImageSize(0, 0, width - 1, height - 1) <= block_size;
}
