// The host audio device rests while the speaker is silent: closed after the
// rest delay, open again at the next tone, and never while a tone sounds.
#include <gtest/gtest.h>

#include "platform/graphics/graph.h"
#include "platform/pc/speaker.h"
#include "sdl_window_fixture.h"
#include "support/headless_fixture.h"

namespace {

class SpeakerRestTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    // Tones are heard only in a window: SDL's offscreen one, and its silent audio driver.
    SdlWindowTest::SetUp();
    if (window_ == nullptr) return;
    EnableSpeakerAudio(true);
    Sound(440);
    if (!SpeakerDeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  void TearDown() override {
    NoSound();
    EnableSpeakerAudio(false);
    SetSpeakerRestMs(500);
    SdlWindowTest::TearDown();
  }

  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SpeakerRestTest, TheDeviceClosesAfterTheSilenceAndOpensAtTheNextTone) {
  SetSpeakerRestMs(3600 * 1000);
  SpeakerRest();
  EXPECT_TRUE(SpeakerDeviceOpen());  // a tone sounds
  NoSound();
  SpeakerRest();
  EXPECT_TRUE(SpeakerDeviceOpen());  // silent, but not for long yet
  SetSpeakerRestMs(0);
  SpeakerRest();
  EXPECT_FALSE(SpeakerDeviceOpen());
  Sound(880);
  EXPECT_TRUE(SpeakerDeviceOpen());
  SpeakerRest();
  EXPECT_TRUE(SpeakerDeviceOpen());
  Sound(0);
  SpeakerRest();
  EXPECT_FALSE(SpeakerDeviceOpen());
}

}  // namespace
