// Temporary files beside a file that is being replaced.
//
// Each writer creates its own temporary file, exclusively, and locks it for
// as long as it exists, so two programs writing at once never share one,
// and a file left behind by a killed program (its lock gone with it) can be
// told from one that a running program is still writing.
//
// Names: the first of a series is `firstName`; the others keep its base
// name and take the extensions "$01" to "$99" (ZORBIN.$$$, ZORBIN.$01, ...;
// PWAD.TMP, PWAD.$01, ...).
#pragma once

#include <string>

#include "fileio/basic_file_io.h"

// Name `index` (0 to 99) of the series that begins with `firstName`.
std::string temporaryName(const std::string& firstName, int index);

// Creates the first free name among the first `names` (1 to 100) of the
// series in `file` (which must be closed) and locks it. Returns 1 with the
// file open and `name` set; 0 when it could not be created (the DOS error
// recorded in `file`: 80 when one name was asked for and it is taken, 5
// access denied when all of more are).
int16_t createTemporary(BasicFileIO& file, const std::string& firstName, std::string& name, int names = 100);

// Removes every file among the first `names` of the series that no running
// program holds (each stale one a killed program left). Returns how many
// were removed.
int removeStaleTemporaries(const std::string& firstName, int names = 100);
