// The hints the program gives the display about its input: where a line of
// text is edited, and what a swipe moves where (declared in platform/display.h).
#include "platform/display.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const void* entry_owner = nullptr;
TextEntry entry{0, 0, 0, 0, false};

const SwipeArea kNoSwipeArea{0, 0, 0, 0, 0, 0, false};

// Oldest first.
std::vector<std::pair<const void*, SwipeArea>>& Areas() {
  static std::vector<std::pair<const void*, SwipeArea>> areas;
  return areas;
}

}  // namespace

void SetTextEntry(const void* owner, const TextEntry& place) {
  entry_owner = owner;
  entry = place;
}

void ClearTextEntry(const void* owner) {
  if (owner != entry_owner) return;
  entry_owner = nullptr;
  entry = TextEntry{0, 0, 0, 0, false};
}

const TextEntry& CurrentTextEntry() { return entry; }

void SetSwipeArea(const void* owner, const SwipeArea& area) {
  auto& areas = Areas();
  const auto it = std::find_if(areas.begin(), areas.end(), [owner](const auto& a) { return a.first == owner; });
  if (it != areas.end()) it->second = area;
  else areas.emplace_back(owner, area);
}

void ClearSwipeArea(const void* owner) {
  auto& areas = Areas();
  std::erase_if(areas, [owner](const auto& a) { return a.first == owner; });
}

const SwipeArea& CurrentSwipeArea() { return Areas().empty() ? kNoSwipeArea : Areas().back().second; }
