/*
 * Keeps one area per owner in a list whose last entry is current.
 */
#include "platform/display.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const SwipeArea kNone{0, 0, 0, 0, 0, 0, false};

// Oldest first.
std::vector<std::pair<const void*, SwipeArea>>& Areas() {
  static std::vector<std::pair<const void*, SwipeArea>> areas;
  return areas;
}

}  // namespace

void SetSwipeArea(const void* owner, const SwipeArea& area) {
  auto& areas = Areas();
  const auto it = std::find_if(areas.begin(), areas.end(), [owner](const auto& a) { return a.first == owner; });
  // An owner already listed keeps its rank: after A, then B, setting A again leaves B current.
  if (it != areas.end()) it->second = area;
  else areas.emplace_back(owner, area);
}

void ClearSwipeArea(const void* owner) {
  auto& areas = Areas();
  std::erase_if(areas, [owner](const auto& a) { return a.first == owner; });
}

// May refer into the vector: copy it before the next set or clear.
const SwipeArea& CurrentSwipeArea() { return Areas().empty() ? kNone : Areas().back().second; }
