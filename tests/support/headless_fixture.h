#pragma once
// A fresh PC for each test: virtual clock, seeded random generator, default heap,
// EMS, XMS and settings, and the headless display in 640 x 480 (or another mode).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/graphics/graph.h"
#include "support/scripted_input.h"

// Puts the platform stand-in and the settings back to their defaults (no display open).
void ResetPlatform();

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The graphics mode SetUp opens; override for 640 x 350 or 640 x 200.
  virtual int Mode() const { return VGAHi; }

  HeadlessDisplay& Display() { return *Headless(); }
  // Absolute screen pixel, whatever the viewport.
  uint8_t Pixel(int x, int y) const;
  // Number of pixels of this colour in the inclusive rectangle.
  int CountColor(int x1, int y1, int x2, int y2, uint8_t color) const;
  // Writes name.png into the snapshot folder and returns its path.
  std::string Snapshot(const std::string& name) const;
};
