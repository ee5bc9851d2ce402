// The machine's record of short names given to host files, so that an
// alias stays with its file across runs and is never given to another.
//
// The record is ALIASES/JOURNAL in the machine directory: one line for each
// name given, "<device>-<inode><TAB>SHORT<TAB>host name" in hexadecimal
// for the host directory (bytes below 0x20, 0x7F and "%" in host names
// written as %XX), later lines winning. Lines are appended under an
// exclusive lock on ALIASES/LOCK, after taking in what other processes
// appended, so two processes listing the same new directory agree on its
// aliases. Table files of one directory each, ALIASES/<device>-<inode> of
// "SHORT<TAB>host name" lines, are read too, beneath the journal. A process
// reads the record once and keeps it.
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

// Forgets the record read (another machine, or the same one afresh).
void forgetAliases();

// Table file text and back (exposed for tests).
std::string formatAliasTable(const AliasTable& table);
AliasTable parseAliasTable(const std::string& text);

}  // namespace dos
