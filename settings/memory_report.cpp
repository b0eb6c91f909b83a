#include "settings/memory_report.h"

#include "app/utilities/memory_probes.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/pc/heap.h"
#include "settings/test_seams.h"
#include "storage/temp_file_storage.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"
#include "windows/progress_bar.h"
#include "windows/static_text.h"

namespace {

constexpr int16_t kWidth = 341;
constexpr int16_t kHeight = 238;
constexpr int16_t kColumns = 40;
constexpr int16_t kTextX = 8;
constexpr int16_t kBarX = 5;
constexpr int16_t kBarWidth = 320;
constexpr int16_t kBarHeight = 20;
constexpr uint8_t kTextColor = 0;
constexpr uint8_t kAbsentColor = 8;
constexpr uint64_t kMegabyte = 1048576;
constexpr uint32_t kKilobytesPerPage = 16;
constexpr uint64_t kGreatestBarValue = 32767;

uint64_t Used(uint64_t total, uint64_t free) { return free < total ? total - free : 0; }

std::string Number(uint64_t value) { return std::to_string(value); }

// The bar counts in 16 bits: larger totals are divided down so that they fit, the
// proportion staying what the text shows.
void AddBar(Window* report, int16_t y, uint64_t used, uint64_t total) {
  const uint64_t divisor = total > kGreatestBarValue ? total / kGreatestBarValue + 1 : 1;
  auto* bar = new ProgressBar(kBarX, y, kBarWidth, kBarHeight, false);
  bar->SetRange(static_cast<int16_t>(used / divisor), 0, static_cast<int16_t>(total / divisor));
  report->Insert(bar);
}

void AddLine(Window* report, int16_t y, int16_t rows, const std::string& text, uint8_t color) {
  report->Insert(new StaticText(kTextX, y, kColumns, rows, text, color));
}

}  // namespace

// "Mémoire virtuelle sur " + place + ": " + figures on the one row that shows (the
// bar covers the second). The place is the disk's mount point, shortened at its
// start with "..." to leave the figures whole; a row the figures nearly fill keeps
// as many of the dots as it has room for.
std::string VirtualMemoryLine(const std::string& place_name, uint64_t used_mb, uint64_t total_mb) {
  const std::string head = "Mémoire virtuelle sur "_cp;
  const std::string tail = ": " + Number(used_mb) + "/" + Number(total_mb) + " Mo";
  const std::string dots = "...";
  const std::string place = ToCp437(place_name);
  const size_t columns = static_cast<size_t>(kColumns), fixed = head.size() + tail.size();
  const size_t room = columns > fixed ? columns - fixed : 0;
  if (place.size() <= room) return head + place + tail;
  if (room > dots.size()) return head + dots + place.substr(place.size() - (room - dots.size())) + tail;
  return head + dots.substr(0, room) + tail;
}

MemoryReport::MemoryReport(uint16_t help_context)
    : Window(CenteredLeft(kWidth), CenteredTop(kHeight), CenteredRight(kWidth), CenteredBottom(kHeight),
             "Ressources mémoires utilisées"_cp, 11, help_context) {
  // Conventional memory: the heap's free bytes out of what DOS reports.
  const uint64_t conventional = ConventionalMemoryKB();
  const uint64_t heap_used = Used(conventional, MemAvail() / 1024);
  AddLine(this, 10, 1, "Mémoire conventionnelle : "_cp + Number(heap_used) + "/" + Number(conventional) + " Ko",
          kTextColor);
  AddBar(this, 20, heap_used, conventional);

  uint16_t free_pages = 0, total_pages = 0;
  if (EmsInfo(free_pages, total_pages)) {
    const uint64_t used = Used(total_pages, free_pages);
    AddLine(this, 50, 1,
            "Extension mémoire EMS : "_cp + Number(used * kKilobytesPerPage) + "/" +
                Number(uint64_t{total_pages} * kKilobytesPerPage) + " Ko",
            kTextColor);
    AddBar(this, 60, used, total_pages);
  } else {
    AddLine(this, 60, 1, "Pas d'extension mémoire EMS."_cp, kAbsentColor);
  }

  uint16_t free_kb = 0, total_kb = 0;
  if (XmsInfo(free_kb, total_kb)) {
    const uint64_t used = Used(total_kb, free_kb);
    AddLine(this, 90, 1, "Mémoire étendue XMS : "_cp + Number(used) + "/" + Number(total_kb) + " Ko", kTextColor);
    AddBar(this, 100, used, total_kb);
  } else {
    AddLine(this, 100, 1, "Pas de gestionnaire de mémoire étendue XMS."_cp, kAbsentColor);
  }

  // Virtual memory: the disk that holds the temporary directory, named by where it
  // is mounted as a drive was by its letter.
  const std::string directory = FullPath(TempDirectory());
  uint64_t disk_size = 0, disk_free = 0;
  if (DiskSpace(directory, disk_size, disk_free) && disk_size >= kMegabyte) {
    const uint64_t total = disk_size / kMegabyte;
    const uint64_t used = Used(total, disk_free / kMegabyte);
    AddLine(this, 130, 2, VirtualMemoryLine(MountPoint(directory), used, total), kTextColor);
    AddBar(this, 140, used, total);
  } else {
    AddLine(this, 140, 1, "Pas de mémoire virtuelle sur disque."_cp, kAbsentColor);
  }

  // Placed on the nominal width, not on what the 40-column lines widened the window to.
  const int16_t ok_x = static_cast<int16_t>(kWidth / 2 - 85 + (help_context == 0 ? 37 : 0));
  const auto y = static_cast<int16_t>(kHeight - 64);
  Insert(new Button(ok_x, y, 80, 24, cmdOk, kbEnter, "~Ok", 0));
  if (help_context != 0)
    Insert(new Button(static_cast<int16_t>(ok_x + 90), y, 80, 24, cmdHelp, kbF1, "~Aide", 0));
}
