// Whether a file is there, as a DOS file search sees it.
#pragma once

// True when a DOS file search for `name` with normal attributes finds a file
// (directories, hidden and system files do not count).
bool fileExists(const char* name);
