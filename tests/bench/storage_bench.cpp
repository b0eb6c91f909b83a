// Parking a screen image: 150 KB written and read back in 326-byte rows, in a
// file and on the heap. (EMS and XMS are simulated in the process's memory: a
// benchmark of them would measure a memory copy.)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/heap.h"
#include "settings/record/settings_record.h"
#include "storage/file_storage.h"
#include "storage/heap_storage.h"
#include "storage/temp_file_storage.h"

namespace {

constexpr size_t kRow = 326;
// Rounded up to whole rows: 153600 / 326 gives 471, plus 1 is 472 rows or 153872 bytes.
constexpr size_t kImageRows = 150 * 1024 / kRow + 1;

enum BenchKind { benchFile, benchTempFile, benchHeap };

// The caller owns the result and ends it with Done(true). A failure shows in Status, and size
// matters to the heap kind alone.
Storage* Make(int kind, int32_t size) {
  switch (kind) {
    case benchFile: {
      const std::string name =
          (std::filesystem::temp_directory_path() / "storage-bench.bin").string();
      return new FileStorage(name, dosCreate, 0);
    }
    case benchTempFile:
      return new TempFileStorage();
    default:
      return new HeapStorage(size);
  }
}

void ParkImage(benchmark::State& state, int kind) {
  ResetSettings();
  SetHeapSize(kDefaultHeapSize);
  // The heap kind holds at most 65519 bytes.
  const size_t rows = kind == benchHeap ? kHeapStorageLimit / kRow : kImageRows;
  // For the heap 65519 / 326 gives 200 whole rows, 65200 bytes; the file kinds take all 472.
  std::vector<uint8_t> image(rows * kRow);
  // Bits 24 to 31 of the product, such as 0x9E for i = 1: the bytes vary from row to row, so a row
  // read from the wrong place shows in the comparison.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  std::vector<uint8_t> back(image.size());
  for (auto _ : state) {
    Storage* storage = Make(kind, static_cast<int32_t>(image.size()));
    // SkipWithError does not leave a range-based loop by itself, hence the break; the storage
    // object exists even so and still has to be disposed of.
    if (storage->Status != errNone) {
      state.SkipWithError("storage not made");
      storage->Done(true);
      break;
    }
    for (size_t r = 0; r < rows; ++r) storage->Write(image.data() + r * kRow, kRow);
    // Writing left the position at the end; reading has to start from the first row.
    storage->Seek(0);
    for (size_t r = 0; r < rows; ++r) storage->Read(back.data() + r * kRow, kRow);
    if (storage->Status != errNone || back != image) state.SkipWithError("image not read back");
    storage->Done(true);
    benchmark::DoNotOptimize(back.data());
  }
  // The named file outlives its storage. A failed iteration gets here too, since the loop is left
  // by break.
  if (kind == benchFile)
    std::filesystem::remove(std::filesystem::temp_directory_path() / "storage-bench.bin");
  // Twice the image, as each iteration writes it and reads it back.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(image.size()) * 2);
  // Fixed texts for 200 and 472 rows of 326 bytes: they must follow any change of kRow or
  // kImageRows.
  state.SetLabel(kind == benchHeap ? "65200 bytes" : "153872 bytes");
}

BENCHMARK_CAPTURE(ParkImage, File, benchFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParkImage, TempFile, benchTempFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParkImage, Heap, benchHeap)->Unit(benchmark::kMicrosecond);

}  // namespace
