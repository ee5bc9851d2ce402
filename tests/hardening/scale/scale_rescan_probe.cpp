// The rescan of Rescan Drives in a process of its own, for the scale
// tests: scans the drives of a machine into PWAD.LST in a work directory,
// reloads the catalogue, and prints what happened and what it cost, one
// "key=value" a line, then every message the catalogue showed:
//
//   scale_rescan_probe MACHINE_DIR WORK_DIR GAME DRIVES
//
//   found=12345       what the scan returned
//   loaded=1000       PWADs in the catalogue afterwards
//   seconds=1.234     the scan and the reload, wall clock
//   peak_kb=23456     peak resident memory of the process (getrusage)
//   message=...       each information message, in order
//
// Run as an unprivileged user (setpriv) it meets what such a user meets.
// Exit code 0 when the rescan ran, 2 for bad arguments, 3 when the machine
// cannot be used.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "catalogue/pwad_catalogue.h"
#include "platform/dos/dos.h"

namespace {

class PrintedView : public CatalogueView {
public:
    void setPwadDetail(const char*, int16_t) override {}
    void showInformation(const char* text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: scale_rescan_probe MACHINE_DIR WORK_DIR GAME DRIVES\n");
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 3;
    }
    if (dos::useMachine(argv[1]) != 0) {
        std::fprintf(stderr, "scale_rescan_probe: cannot use the machine in %s\n", argv[1]);
        return 3;
    }
    PrintedView view;
    auto start = std::chrono::steady_clock::now();
    int16_t found = rescanCatalogue(static_cast<int16_t>(std::atoi(argv[3])), argv[4], "\\", &view);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("found=%d\nloaded=%d\nseconds=%.3f\npeak_kb=%ld\n", found, pwadCount, seconds, usage.ru_maxrss);
    for (const std::string& message : view.messages) std::printf("message=%s\n", message.c_str());
    freeCatalogue();
    return 0;
}
