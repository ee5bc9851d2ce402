// Fuzz target: MACHINE.CFG text. Whatever it holds, the configuration it
// parses to must be written out by formatMachineConfig as a text that parses
// back to the same configuration, and writing that again changes nothing.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/dos/machine.h"

namespace fuzz {
namespace {

std::string differences(const dos::MachineConfig& a, const dos::MachineConfig& b) {
    std::string found;
    for (int drive = 0; drive < 26; ++drive)
        if (a.drives[drive] != b.drives[drive]) found += std::string(" drive ") + char('A' + drive);
    if (a.path != b.path) found += " path";
    for (const auto& [key, value] : a.keys) {
        auto other = b.keys.find(key);
        if (other == b.keys.end()) found += " lost key '" + key + "'";
        else if (other->second != value) found += " value of '" + key + "'";
    }
    for (const auto& entry : b.keys)
        if (a.keys.find(entry.first) == a.keys.end()) found += " new key '" + entry.first + "'";
    return found;
}

}  // namespace

int machinecfgTarget(const uint8_t* data, size_t size) {
    dos::MachineConfig parsed = dos::parseMachineConfig(asText(data, size));
    std::string written = dos::formatMachineConfig(parsed);
    dos::MachineConfig again = dos::parseMachineConfig(written);
    std::string changed = differences(parsed, again);
    check(changed.empty(), "MACHINE.CFG does not parse back after formatting:" + changed);
    check(dos::formatMachineConfig(again) == written, "formatting a parsed MACHINE.CFG changes it");
    for (const auto& entry : parsed.keys) check(parsed.value(entry.first) == entry.second, "value() misses a key");
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::machinecfgTarget(data, size); }
#endif
