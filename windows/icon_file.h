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
