#include "platform/pc/cmos.h"

#include <array>

#include "platform/pc/xms.h"

namespace {

constexpr std::array<uint8_t, 128> Boot() {
  std::array<uint8_t, 128> r{};
  constexpr uint16_t kBaseKb = 640;
  constexpr uint16_t kExtendedKb = XmsConfig{}.total_kb;
  r[0x0B] = 0x02;  // status B: 24-hour clock
  r[0x0D] = 0x80;  // status D: the battery is good
  r[0x15] = kBaseKb & 0xFF;
  r[0x16] = kBaseKb >> 8;
  r[0x17] = r[0x30] = kExtendedKb & 0xFF;
  r[0x18] = r[0x31] = kExtendedKb >> 8;
  return r;
}

std::array<uint8_t, 128> registers = Boot();

}  // namespace

// Bit 7 of the register number written to port 70h only masks the NMI.
uint8_t CmosRead(uint8_t reg) { return registers[reg & 0x7F]; }

void CmosWrite(uint8_t reg, uint8_t value) { registers[reg & 0x7F] = value; }
