#include "game/extras_file.h"

#include <vector>

#include "settings/config_file.h"
#include "settings/config_location.h"

uint8_t ExtrasFlags = 0;

namespace {

constexpr const char* kExtension = ".OPT";

}  // namespace

std::string ExtrasSaveName() { return ConfigSiblingName(ConfigSaveName(), kExtension); }

void LoadExtras() {
  std::vector<std::string> names;
  for (const std::string& config : ConfigLoadNames()) {
    const std::string name = ConfigSiblingName(config, kExtension);
    if (!name.empty()) names.push_back(name);
  }
  ExtrasFileRecord read;
  ExtrasFlags = 0;
  if (!LoadRecordFile(names, &read, ExtrasFileSize)) return;
  const ExtrasFileRecord expected;
  if (read.Signature[0] != expected.Signature[0] || read.Signature[1] != expected.Signature[1] ||
      read.Version != expected.Version)
    return;
  ExtrasFlags = uint8_t(read.Flags & (exTrail | exLoupe));
}

bool SaveExtras() {
  ExtrasFileRecord record;
  record.Flags = ExtrasFlags;
  return SaveRecordFile(ExtrasSaveName(), &record, ExtrasFileSize);
}
