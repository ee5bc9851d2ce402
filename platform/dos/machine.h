// MACHINE.CFG: the settings of a machine, one "key = value" a line,
// "#" starts a comment, unknown keys are kept but ignored.
//
//   drive C = /home/me/dos/c     drive letter to host directory
//   path = C:\ZORBIN;C:\DOS      the DOS PATH
//   engine = /usr/games/chocolate-doom
//   iwad.doom = ...   iwad.doom2 = ...   net.role = host   net.host = 127.0.0.1
//   editor = /usr/bin/eureka
#pragma once

#include <map>
#include <utility>
#include <vector>
#include <string>

namespace dos {

struct MachineConfig {
    std::string drives[26];                   // host directory per drive; empty = not mapped
    std::string path;                         // the DOS PATH, ";"-separated
    std::map<std::string, std::string> keys;  // every other key, lower-case name

    // Value of a key other than drive and path; `fallback` when missing.
    std::string value(const std::string& key, const std::string& fallback = "") const;
};

// Parses MACHINE.CFG text. Malformed lines are skipped. Never fails.
MachineConfig parseMachineConfig(const std::string& text);
// Writes a MACHINE.CFG text that parses back to `config`, provided every
// value fits (fitsMachineConfig); callers check their values first.
std::string formatMachineConfig(const MachineConfig& config);
// True when formatMachineConfig writes `value` so that it reads back
// unchanged. A line feed cannot be written (each setting is one line), and
// neither can a double quote in a value that must itself be quoted (blanks
// at either end, a leading "#" or quote, or " #" inside): such a value
// would read back as another path, maybe another existing directory.
bool fitsMachineConfig(const std::string& value);

// `text` (a MACHINE.CFG) with `key` set to `value` and every other line,
// comment and blank line kept as it was: the last line that sets the key
// (the one that counts) becomes "key = value", or the line is added at the
// end. A drive's key is "drive D"; key names compare without regard to
// case. The value must fit (fitsMachineConfig).
std::string setMachineConfigValue(const std::string& text, const std::string& key, const std::string& value);

// The configuration of the current machine (see dos.h: useMachine).
const MachineConfig& machineConfig();

}  // namespace dos

namespace dos {

// MACHINE.CFG text with the keys of `changes` set (name, value), every other
// line kept byte for byte, comments included: the last line of a key gets
// the new value (a comment after it stays), a key without a line is added
// at the end. Names are compared without letter case. Drive and path lines
// are not keys here. False with `error` when a value cannot be written
// (fitsMachineConfig) or a name is empty or holds "=" or "#".
bool setMachineConfigKeys(const std::string& text, const std::vector<std::pair<std::string, std::string>>& changes,
                          std::string& updated, std::string& error);

// The same on the current machine's MACHINE.CFG, written whole through a
// temporary file (a crash leaves the old file or the new one, never half of
// it); then the machine's configuration holds the new values, so the next
// look-up (and the next program started) sees them. 0, or a DOS error
// number with `error` saying what went wrong.
int writeMachineConfigKeys(const std::vector<std::pair<std::string, std::string>>& changes, std::string& error);

}  // namespace dos
