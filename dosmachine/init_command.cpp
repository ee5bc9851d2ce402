// init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]
//
// Creates the machine directory DIR when missing and writes its MACHINE.CFG
// with the given drives and PATH. On an existing machine only the drives
// given (and the PATH, when --path is given) are added or replaced; every
// other drive, setting, comment and blank line stays as it was.
//
// Each host directory must be given as an absolute path and must exist and
// be readable: a drive onto a typing error would only show up later as an
// empty drive. A refusal names the host path and what is wrong with it and
// writes nothing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dosmachine/commands.h"
#include "dosmachine/machine_install.h"
#include "platform/dos/host_path.h"
#include "platform/dos/machine.h"

namespace dosmachine {
namespace {

int usage() {
    std::fprintf(stderr, "usage: dosmachine init DIR --drive C=HOSTDIR [--drive D=HOSTDIR ...] [--path P]\n");
    return 2;
}

int refuseValue(const std::string& value) {
    std::fprintf(stderr,
                 "dosmachine init: \"%s\" cannot be written into MACHINE.CFG (a line feed, or a double quote "
                 "in a value that needs quotes)\n",
                 value.c_str());
    return 2;
}

struct GivenDrive {
    char letter;
    std::string hostDir;
};

}  // namespace

int runInit(const Arguments& args) {
    if (args.empty() || args[0].rfind("--", 0) == 0) return usage();
    const std::string dir = dos::normalizeHostPath(args[0]);
    std::vector<GivenDrive> drives;
    std::string path;
    bool pathGiven = false;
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
            const std::string given = value.substr(2);
            // Relative or "~" first: normalising would make it absolute.
            std::string problem = given[0] == '/' ? "" : dos::hostFolderProblem(given);
            const std::string hostDir = dos::normalizeHostPath(given);
            if (problem.empty()) problem = dos::hostFolderProblem(hostDir);
            if (!problem.empty()) {
                std::fprintf(stderr, "dosmachine init: drive %c: host directory \"%s\" %s\n", letter,
                             problem == "is not an absolute path" ? given.c_str() : hostDir.c_str(),
                             problem.c_str());
                return 1;
            }
            drives.push_back({letter, hostDir});
        } else if (args[i] == "--path") {
            path = value;
            pathGiven = true;
        } else {
            return usage();
        }
        ++i;
    }
    if (drives.empty()) return usage();
    // A value MACHINE.CFG cannot hold would read back as another directory.
    for (const GivenDrive& drive : drives) {
        if (!dos::fitsMachineConfig(drive.hostDir)) return refuseValue(drive.hostDir);
    }
    if (!dos::fitsMachineConfig(path)) return refuseValue(path);

    const std::string configPath = dir + "/MACHINE.CFG";
    std::string text;
    std::error_code error;
    // An existing MACHINE.CFG that cannot be read is never replaced by the
    // drives given alone.
    if (std::filesystem::exists(configPath, error) && !machinesetup::readFileText(configPath, text)) {
        std::fprintf(stderr, "dosmachine init: cannot read %s\n", configPath.c_str());
        return 1;
    }
    for (const GivenDrive& drive : drives) {
        text = dos::setMachineConfigValue(text, std::string("drive ") + drive.letter, drive.hostDir);
    }
    if (pathGiven) text = dos::setMachineConfigValue(text, "path", path);
    std::filesystem::create_directories(dir, error);
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "dosmachine init: cannot create %s\n", dir.c_str());
        return 1;
    }
    if (!machinesetup::writeFileWhole(configPath, text)) {
        std::fprintf(stderr, "dosmachine init: cannot write %s\n", configPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace dosmachine
