#pragma once
// What the PC offers: conventional memory, EMS and XMS.
#include <cstdint>

uint16_t ConventionalMemoryKB();
// True when an EMS driver is present; then free and total 16 KB pages.
bool EmsInfo(uint16_t& free_pages, uint16_t& total_pages);
// True when an XMS driver is present; then free extended memory in KB and the
// extended memory size in KB recorded in the CMOS.
bool XmsInfo(uint16_t& free_kb, uint16_t& cmos_kb);
