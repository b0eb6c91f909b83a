#pragma once
// The game's options beyond the designed ones (the trail, the loupe), each off
// until the player turns it on, kept in a small file of their own beside the
// configuration file: "QX", a version byte and a byte of flags.
#include <cstdint>
#include <string>

constexpr uint8_t exTrail = 0x01;
constexpr uint8_t exLoupe = 0x02;

struct ExtrasFileRecord {
  uint8_t Signature[2] = {'Q', 'X'};
  uint8_t Version = 1;
  uint8_t Flags = 0;
};
constexpr uint16_t ExtrasFileSize = 4;
static_assert(sizeof(ExtrasFileRecord) == ExtrasFileSize);

// The options in force; all off by default.
extern uint8_t ExtrasFlags;

// Where a save of the options goes: beside the configuration file's save.
std::string ExtrasSaveName();
// Reads the file; a missing or damaged one leaves every option off.
void LoadExtras();
// Writes ExtrasFlags, complete or not at all; false on failure.
bool SaveExtras();
