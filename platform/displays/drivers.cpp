/*
 * Lists the build's drivers; a driver's position is the index OpenDisplay takes, so reordering
 * entries renumbers them.
 */
#include "platform/displays/drivers.h"

#include <iterator>

namespace {

const DisplayDriver* const kDrivers[] = {
    &kHeadlessDriver,
#ifdef __EMSCRIPTEN__
    &kPageDriver,
    &kPageAsWindowDriver,
#else
    &kWindowDriver,
#endif
};

}  // namespace

std::span<const DisplayDriver* const> DisplayDrivers() { return {kDrivers, std::size(kDrivers)}; }
