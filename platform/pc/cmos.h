#pragma once
// CMOS registers through ports 70h/71h; 17h/18h hold the extended memory size in KB.
#include <cstdint>

uint8_t CmosRead(uint8_t reg);
void CmosWrite(uint8_t reg, uint8_t value);
