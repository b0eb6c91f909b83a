#pragma once
// The icon file: records of IconRecordSize bytes without header, record n at
// (n - 1) * IconRecordSize, each a 32 x 32 image in the graphics device's format.
#include <cstdint>
#include <string>
#include <string_view>

extern std::string IconFileName;
extern uint16_t IconRecordSize;

void SetIconFile(uint16_t record_size, std::string_view name);
// A heap block of IconRecordSize bytes with the record, or nullptr.
uint8_t* LoadIcon(uint16_t index);
void FreeIcon(uint8_t*& icon);
// Whether the image header of an icon record describes an image that lies within
// the block (a damaged or foreign file must not make PutImage read past it).
bool IconImageFits(const uint8_t* image, uint16_t block_size);
