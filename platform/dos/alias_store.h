// The machine's record of short names given to host files, so that an
// alias stays with its file across runs and is never given to another.
//
// One table file per host directory, ALIASES/<device>-<inode> in the
// machine directory, lines "SHORT<TAB>host name" (bytes below 0x20, 0x7F
// and "%" in host names written as %XX). Tables are rewritten whole
// through a temporary file, under an exclusive lock on ALIASES/LOCK, so
// two processes listing the same new directory agree on its aliases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/short_name.h"

namespace dos {

// Short names of the sorted `hostNames` of host directory (device, inode).
// With an empty `machineDir` the names are given without being recorded.
void giveShortNames(const std::string& machineDir, uint64_t device, uint64_t inode,
                    const std::vector<std::string>& hostNames, std::vector<std::string>& shortNames);

// Table file text and back (exposed for tests).
std::string formatAliasTable(const AliasTable& table);
AliasTable parseAliasTable(const std::string& text);

}  // namespace dos
