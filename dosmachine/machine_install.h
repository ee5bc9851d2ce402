// Installing the system's programs into a machine: the layout every
// machine made here has on its drive C:
//
//   C:\ZORBIN     ZORBIN.EXE, ZEM.DRV, MOLTRAKE.EXE, WADREGID.TXT, EXAMPLE.PDF
//   C:\DOOM       DOOM.EXE, IPXSETUP.EXE, SERSETUP.EXE, DEFAULT.CFG
//   C:\DOOM2      DOOM2.EXE, IPXSETUP.EXE, SERSETUP.EXE, DEFAULT.CFG
//   C:\DMAPEDIT   DMAPEDIT.EXE
//   C:\DOS        COMMAND.COM
//
// and the MACHINE.CFG keys that go with it. The programs come from one
// host directory: the build's bin directory, or the installed programs'.
#pragma once

#include <string>

#include "platform/dos/machine.h"

namespace machinesetup {

// The DOS PATH of such a machine.
extern const char* const machinePath;

// The directory of the running program (its links resolved); empty when
// it cannot be told.
std::string ownDirectory();

// The first file of the layout missing from `programsDir`, or empty when
// every one is there.
std::string missingProgram(const std::string& programsDir);

// Creates the directories of the layout under `driveC` (made when missing)
// and copies the programs and documents into them, with DEFAULT.CFG as the
// engine writes it on its first run. Files already there are replaced.
// False with `error` naming the file or directory that failed.
bool installPrograms(const std::string& programsDir, const std::string& driveC, std::string& error);

// Writes `text` to `path` whole or not at all (a temporary file in the same
// directory renamed over it).
bool writeFileWhole(const std::string& path, const std::string& text);

// The whole text of `path`; false when it cannot be read.
bool readFileText(const std::string& path, std::string& text);

}  // namespace machinesetup
