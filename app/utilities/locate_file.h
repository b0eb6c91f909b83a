#pragma once
// Finds a data file: beside the program first, then in the current directory,
// then along PATH. Any directory given with the name is ignored.
#include <string>
#include <string_view>

std::string LocateFile(std::string_view name);  // full path, or empty
