// The host audio device rests while the speaker is silent: closed after the
// rest delay, open again at the next tone, and never while a tone sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/graph.h"
#include "platform/speaker.h"
#include "support/headless_fixture.h"

namespace {

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~Env() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SpeakerRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    // Tones are heard only in a window: SDL's offscreen one, and its silent audio driver.
    int driver = InstallUserDriver("WINDOW", nullptr), mode = VGAHi;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) GTEST_SKIP() << "SDL has no offscreen video driver here";
    EnableSpeakerAudio(true);
    Sound(440);
    if (!SpeakerDeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  void TearDown() override {
    NoSound();
    EnableSpeakerAudio(false);
    SetSpeakerRestMs(500);
    CloseGraph();
    ResetPlatform();
  }

  Env video_{"SDL_VIDEODRIVER", "offscreen"}, audio_{"SDL_AUDIODRIVER", "dummy"},
      framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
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
