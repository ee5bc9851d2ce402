/*
 * Any search error, not just a missing file, counts as absence.
 */
#include "core/file_exists.h"

#include "platform/dos/dos.h"

bool fileExists(const char* name) {
    dos::FindData found;
    return dos::findFirst(name, 0, found) == dos::errNone;
}
