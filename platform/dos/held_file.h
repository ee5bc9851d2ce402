// A file a directory walk has just opened to take its status, held for the
// handler the walk calls next: when that handler opens the same DOS path
// for reading, it gets this very file without a second open.
#pragma once

#include <string>

namespace dos {

// Holds host descriptor `fd` (now owned here) as the file DOS path
// `dosPath` names; a file held before is closed.
void holdOpenedFile(std::string dosPath, int fd);
// Closes the held file unless a handler took it.
void dropHeldFile();

}  // namespace dos
