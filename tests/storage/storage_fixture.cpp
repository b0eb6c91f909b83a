/*
 * Builds and takes down the simulated PC each storage test runs on, and holds helpers the test
 * files share. SetUp resets clock, memory drivers, heap and settings, then points TEMP at a
 * scratch directory, which TearDown removes once the environment is restored. MakeStorage bypasses
 * NewStorage, so a test gets exactly the kind it names, and its caller must end the storage with
 * Done.
 */
#include "storage_fixture.h"

#include <cstdlib>

#include "platform/pc/clock.h"
#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"
#include "storage/ems_storage.h"
#include "storage/file_storage.h"
#include "storage/heap_storage.h"
#include "storage/temp_file_storage.h"
#include "storage/xms_storage.h"

void StorageTest::SetUp() {
  UseVirtualClock();
  ConfigureEms(EmsConfig{});
  ConfigureXms(XmsConfig{});
  SetHeapSize(kDefaultHeapSize);
  ResetSettings();
  scratch_.emplace("storage-test");
  ASSERT_FALSE(scratch_->path().empty());
  dir_ = scratch_->path();
  SetEnv("TEMP", dir_.string());
}

void StorageTest::TearDown() {
  while (!saved_env_.empty()) saved_env_.pop_back();  // the last set first put back
  scratch_.reset();
}

void StorageTest::SetEnv(const char* name, const std::optional<std::string>& value) {
  saved_env_.push_back(std::make_unique<ScopedEnv>(name, value ? value->c_str() : nullptr));
}

std::vector<std::string> StorageTest::Files() const {
  std::vector<std::string> names;
  // Looks at the top level alone and in no particular order, so callers compare the count or
  // emptiness, not positions.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    names.push_back(entry.path().filename());
  return names;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kFile:
      return "File";
    case Kind::kTempFile:
      return "TempFile";
    case Kind::kHeap:
      return "Heap";
    case Kind::kEms:
      return "Ems";
    case Kind::kXms:
      return "Xms";
  }
  return "?";
}

Storage* MakeStorage(Kind kind, int32_t size, const std::string& dir) {
  switch (kind) {
    case Kind::kFile:
      return new FileStorage(dir + "/stream.bin", dosCreate, 0);
    case Kind::kTempFile:
      return new TempFileStorage();
    case Kind::kHeap:
      return new HeapStorage(size);
    case Kind::kEms:
      return new EmsStorage(size, size);
    case Kind::kXms:
      // One kilobyte more than the whole ones in size: 64 gives 1 and 2048 gives 3. An XMS storage
      // grows as soon as a write reaches its last byte, so the spare room lets size bytes be
      // written without growing.
      return new XmsStorage(static_cast<uint16_t>(size / 1024 + 1), 1);
  }
  return nullptr;
}

std::vector<uint8_t> PseudoRandomBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed;
  for (auto& byte : bytes) {
    // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on each platform. The
    // byte comes from the top of the state because the low bits of such a generator repeat after
    // short periods.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

void WriteText(Storage& storage, const std::string& text) {
  // The count is 16 bits wide, so text must stay below 65536 bytes.
  storage.Write(text.data(), static_cast<uint16_t>(text.size()));
  storage.Seek(0);
}
