// init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]
//
// Writes DIR/MACHINE.CFG with the given drives (host directories made
// absolute and created when missing) and PATH. Re-running init on an
// existing machine replaces its drives (and its PATH when --path is given)
// and keeps every other setting, such as the engine.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dosmachine/commands.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine.h"

namespace dosmachine {
namespace {

int usage() {
    std::fprintf(stderr, "usage: dosmachine init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]\n");
    return 2;
}

bool makeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

std::string readText(const std::string& path) {
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return text;
}

bool writeText(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

int refuseValue(const std::string& value) {
    std::fprintf(stderr,
                 "dosmachine init: \"%s\" cannot be written into MACHINE.CFG (a line feed, or a double quote "
                 "in a value that needs quotes)\n",
                 value.c_str());
    return 2;
}

}  // namespace

int runInit(const Arguments& args) {
    if (args.empty() || args[0].rfind("--", 0) == 0) return usage();
    std::string dir = dos::normalizeHostPath(args[0]);
    std::string drives[26];
    std::string path;
    bool pathGiven = false;
    bool anyDrive = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return usage();
        const std::string& value = args[i + 1];
        if (args[i] == "--drive") {
            char letter = value.size() > 2 ? value[0] : '\0';
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
            if (letter < 'A' || letter > 'Z' || value[1] != '=') {
                std::fprintf(stderr, "dosmachine init: bad drive \"%s\" (want C=HOSTDIR)\n", value.c_str());
                return 2;
            }
            drives[letter - 'A'] = dos::normalizeHostPath(value.substr(2));
            anyDrive = true;
        } else if (args[i] == "--path") {
            path = value;
            pathGiven = true;
        } else {
            return usage();
        }
        ++i;
    }
    if (!anyDrive) return usage();
    // A value MACHINE.CFG cannot hold would read back as another directory.
    for (const std::string& value : drives) {
        if (!dos::fitsMachineConfig(value)) return refuseValue(value);
    }
    if (!dos::fitsMachineConfig(path)) return refuseValue(path);
    if (!makeDirectories(dir)) {
        std::fprintf(stderr, "dosmachine init: cannot create %s\n", dir.c_str());
        return 1;
    }
    for (const std::string& drive : drives) {
        if (!drive.empty() && !makeDirectories(drive)) {
            std::fprintf(stderr, "dosmachine init: cannot create %s\n", drive.c_str());
            return 1;
        }
    }
    std::string configPath = dir + "/MACHINE.CFG";
    dos::MachineConfig config = dos::parseMachineConfig(readText(configPath));
    for (int drive = 0; drive < 26; ++drive) config.drives[drive] = drives[drive];
    if (pathGiven) config.path = path;
    if (!writeText(configPath, dos::formatMachineConfig(config))) {
        std::fprintf(stderr, "dosmachine init: cannot write %s\n", configPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace dosmachine
