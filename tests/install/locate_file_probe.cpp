// Prints where the program, started as it was, finds a data file:
//   locate_file_probe NAME  ->  the program's own path, then LocateFile(NAME)
// Copied beside an installed program by install_test.sh.
#include <cstdio>

#include "app/utilities/locate_file.h"
#include "platform/pc/dos.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SetProgramPath(argv[0]);
  std::printf("%s\n%s\n", ProgramPath().c_str(), LocateFile(argv[1]).c_str());
  return 0;
}
