// What every fuzz target shares: a throw-away DOS machine in RAM, a way to
// report a broken property, and the splitting of one input into fields.
//
// The machine is made once per process: a directory under /dev/shm (or /tmp
// when there is no /dev/shm) with MACHINE.CFG mapping drive C to its "c"
// subdirectory, made current with the host working directory in C's root,
// so readers that look in the current directory find the files written
// there. It is removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Sets up the machine on the first call; true when it is ready.
bool machineReady();
// Host path of a file in C's root (the current directory).
std::string hostFile(const std::string& name);
// Writes `bytes` as the host file `name` in C's root; false when it cannot.
bool writeHostFile(const std::string& name, const std::string& bytes);
// Reads the host file `name` in C's root; false when it cannot.
bool readHostFile(const std::string& name, std::string& bytes);
// Removes the host file `name` in C's root, if there.
void removeHostFile(const std::string& name);

// A broken property. By default the message goes to standard error and the
// process aborts, so libFuzzer keeps the input; with recording on (the
// regression tests) the messages are collected instead.
void fail(const std::string& what);
void setRecording(bool on);
// The messages recorded since the last takeFailures(), which empties them.
std::vector<std::string> takeFailures();

inline void check(bool condition, const std::string& what) {
    if (!condition) fail(what);
}

// The input as text.
inline std::string asText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// `text` cut at every `separator` into at most `maxFields` fields (the last
// one keeps the rest, separators included). An empty text gives one empty
// field.
std::vector<std::string> splitFields(const std::string& text, char separator, size_t maxFields);

// `text` with every character that is not a letter, digit or "_" removed,
// cut to `maxLength`.
std::string plainName(const std::string& text, size_t maxLength);

}  // namespace fuzz
