// The fuzz targets' machine, failure reporting and input splitting.
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos/dos.h"

namespace fuzz {
namespace {

std::string machineRoot;
// Decides what a broken property does: stop the process at once, or be kept in failures until
// takeFailures collects it.
bool recording = false;
std::vector<std::string> failures;

void removeMachine() {
    if (machineRoot.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(machineRoot, ignored);
}

// Under ZORBIN_FUZZ_TMP when set (the run scripts give each run its own,
// so that machines left by crashed processes go with it), else in RAM.
std::string makeRoot() {
    const char* chosen = std::getenv("ZORBIN_FUZZ_TMP");
    // The first base that is an existing directory and lets mkdtemp make an entry wins; a failure
    // at one moves on to the next. The variable may be unset, hence the null check.
    for (const char* base : {chosen, "/dev/shm", "/tmp"}) {
        if (base == nullptr || base[0] == '\0') continue;
        struct stat st {};
        if (::stat(base, &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        std::string pattern = std::string(base) + "/zorbin-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) != nullptr) return name.data();
    }
    return {};
}

bool setUp() {
    machineRoot = makeRoot();
    if (machineRoot.empty()) return false;
    // Registered as soon as the directory exists, so it is also removed when a later step fails.
    // Exit handlers do not run on abort, so a broken property leaves the directory behind.
    std::atexit(removeMachine);
    std::string drive = machineRoot + "/c";
    if (::mkdir(drive.c_str(), 0700) != 0) return false;
    {
        // The inner block closes the stream, which puts the text on disk before useMachine is
        // called.
        std::ofstream config(machineRoot + "/MACHINE.CFG");
        config << "drive C = " << drive << "\n";
        if (!config) return false;
    }
    // The readers look in the current directory: C's root.
    if (::chdir(drive.c_str()) != 0) return false;
    return dos::useMachine(machineRoot) == 0;
}

}  // namespace

bool machineReady() {
    // A static local is set once, so every later input shares the same machine and a failed setup
    // is not tried again. Files therefore last from one input to the next unless a target removes
    // them.
    static const bool ready = setUp();
    return ready;
}

// Until setUp has run machineRoot is empty and this would give a path under /c, so callers ask
// machineReady() first.
std::string hostFile(const std::string& name) { return machineRoot + "/c/" + name; }

bool writeHostFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(hostFile(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// False means the file could not be opened; an empty file gives true and empty bytes.
bool readHostFile(const std::string& name, std::string& bytes) {
    std::ifstream in(hostFile(name), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

void removeHostFile(const std::string& name) { ::unlink(hostFile(name).c_str()); }

// Returns to its caller while recording, so code after a failed check still runs then.
void fail(const std::string& what) {
    if (recording) {
        failures.push_back(what);
        return;
    }
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

void setRecording(bool on) { recording = on; }

std::vector<std::string> takeFailures() {
    std::vector<std::string> taken;
    // The swap hands over the list and leaves failures empty for the next run.
    taken.swap(failures);
    return taken;
}

// The last field takes all that is left, separators included: "a,b,c" with a maximum of 2 gives
// "a" and "b,c". There is at least one field even for an empty text, so callers may use fields[0]
// unchecked.
std::vector<std::string> splitFields(const std::string& text, char separator, size_t maxFields) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() + 1 < maxFields) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) break;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

std::string plainName(const std::string& text, size_t maxLength) {
    std::string name;
    for (char c : text) {
        if (name.size() >= maxLength) break;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // above 127 can have. The result may be empty when no character qualifies.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
    }
    return name;
}

}  // namespace fuzz
