#pragma once
// The commands of the settings dialogs' buttons.
#include <cstdint>

constexpr uint16_t cmColorTest = 92;
constexpr uint16_t cmMouseTest = 93;
constexpr uint16_t cmWindowTest = 94;
constexpr uint16_t cmColors = 95;
constexpr uint16_t cmSaverTest = 96;
constexpr uint16_t cmMemoryReport = 97;
constexpr uint16_t cmPrinter = 98;
