// libFuzzer entry: arbitrary bytes through everything the viewer asks of a help
// file. Built with clang only (see CMakeLists.txt); seed it with build/qzlaby.HLP.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "help_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint16_t width : {64, 5}) {
    const std::string fault = ExerciseHelpFile(data, size, width);
    if (!fault.empty()) {
      std::fprintf(stderr, "help file fault at width %u: %s\n", unsigned(width), fault.c_str());
      std::abort();
    }
  }
  return 0;
}
