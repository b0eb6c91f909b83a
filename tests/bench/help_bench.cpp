// The help reader and viewer on the game's own help file: loading a topic, the
// pane's top-to-bottom line fetches with and without the line cache, and one
// drawing of the pane.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/application.h"
#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help/help_window.h"
#include "platform/pc/heap.h"
#include "platform/pc/dos.h"
#include "storage/file_storage.h"
#include "support/headless_fixture.h"
#include "views/mouse.h"

namespace {

std::unique_ptr<HelpFile> GameHelpFile() {
  return std::make_unique<HelpFile>(new FileStorage(BUILD_DIR "/qzlaby.HLP", dosOpenRead, 0));
}

void BM_LoadTopicAndPlaceItsLinks(benchmark::State& state) {
  ResetPlatform();
  auto file = GameHelpFile();
  for (auto _ : state) {
    std::unique_ptr<HelpTopic> topic(LoadTopic(*file, 2));
    SetWidth(*topic, 64);
    benchmark::DoNotOptimize(LineCount(*topic));
    for (uint16_t i = 1; i <= topic->RefCount; ++i) benchmark::DoNotOptimize(RefPosition(*topic, i));
  }
}
BENCHMARK(BM_LoadTopicAndPlaceItsLinks)->Unit(benchmark::kMicrosecond);

// A hostile topic: 60,000 bytes in 6,000 lines and 10,000 references over them,
// every one placed, as the window does when it shows the topic.
void BM_PlaceTenThousandLinks(benchmark::State& state) {
  ResetPlatform();
  std::string text;
  while (text.size() < 60000) text += "123456789\r";
  text.resize(60000);
  for (auto _ : state) {
    state.PauseTiming();
    auto topic = std::make_unique<HelpTopic>();
    HelpParagraph* paragraph = topic->AddParagraph(false, uint16_t(text.size()));
    std::copy(text.begin(), text.end(), paragraph->Text());
    SetWidth(*topic, 64);
    topic->RefCount = 10000;
    topic->Refs = static_cast<uint8_t*>(GetMem(10000 * kCrossRefSize));
    for (uint32_t i = 0; i < 10000; ++i) {
      uint8_t* record = topic->Refs + i * kCrossRefSize;
      const uint32_t position = 1 + (i * 7919) % 60000;  // out of text order
      const uint8_t bytes[kCrossRefSize] = {1, 0, uint8_t(position), uint8_t(position >> 8), 1};
      std::copy(bytes, bytes + kCrossRefSize, record);
    }
    state.ResumeTiming();
    for (uint16_t i = 1; i <= topic->RefCount; ++i) benchmark::DoNotOptimize(RefPosition(*topic, i));
  }
}
BENCHMARK(BM_PlaceTenThousandLinks)->Unit(benchmark::kMillisecond);

// The 29 rows of the pane scrolled to the end of the longest page; with the cache
// each row continues from the one before, without it every row starts again.
void BM_PaneLines(benchmark::State& state) {
  ResetPlatform();
  auto file = GameHelpFile();
  std::unique_ptr<HelpTopic> topic(LoadTopic(*file, 2));
  SetWidth(*topic, 64);
  const int32_t top = std::max(0, LineCount(*topic) - 29);
  const bool cached = state.range(0) != 0;
  for (auto _ : state) {
    for (int32_t j = 1; j <= 29; ++j) {
      if (!cached) SetWidth(*topic, 64);
      benchmark::DoNotOptimize(GetLine(*topic, top + j));
    }
  }
}
BENCHMARK(BM_PaneLines)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DrawHelpWindow(benchmark::State& state) {
  ResetPlatform();
  setenv("BGIDRIV", "HEADLESS;2", 1);
  DetectMouse();
  InitApplicationUnit();
  new Application("Bench");
  auto* window = new HelpWindow(GameHelpFile().release(), 2, 4, 3);
  window->Draw();
  for (auto _ : state) window->DrawPane();
  window->Done(true);
  TheApplication->Done(true);
}
BENCHMARK(BM_DrawHelpWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
