// Combined WAD benchmark: how much building ZORBIN.WAD costs over copying
// the same bytes with cat. Prints its figures; never fails a build.
//
//   combined_wad_bench [--maps N] [--map-kb N] [--rounds N]
//
// It makes a throw-away machine whose C:\WADS holds four PWADs of DOOM II
// maps (by default 32 maps of about 1 MB, eight a PWAD), lists them in
// PWAD.LST, replaces every slot of the main window with one of them, and
// then times in the same run, best of the rounds each:
//   (a) buildCombinedWad: ZORBIN.WAD from the replacement table
//   (b) the baseline: /bin/cat of the four PWAD files into one file
//   (c) for comparison: the same files copied by a plain read/write loop
//       through a 32000-byte buffer, the chunk every copy of ours uses
// and prints (a)/(b) and (c)/(b). Target for (a)/(b): at most 1.1.
// Then the same for 8 PWADs of one map each that carry textures, patches,
// flats and music of their own, merged with the game's IWAD (freedoom2
// when installed) into ZORBIN.WAD (see combined_wad_resources.h); target
// at most 1.3.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/message_box_notices.h"
#include "bench/combined_wad_resources.h"
#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_list_format.h"
#include "core/settings.h"
#include "launch/combined_wad.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "platform/tui/headless_screen.h"
#include "platform/tui/tui.h"
#include "wadmaker/wad_maker.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct Options {
    int maps = 32;
    int mapKilobytes = 1024;
    int rounds = 11;
};

constexpr int mapsPerPwad = 8;
// PWADs of the second part, each a map with its own resources.
constexpr int resourcePwads = 8;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A map of about `bytes`, its ten lumps in the proportions of a real one.
void addMap(wadmaker::WadBuilder& wad, const std::string& marker, size_t bytes) {
    static const int shares[10] = {4, 14, 30, 6, 18, 2, 12, 4, 5, 5};  // percent
    wad.lump(marker);
    for (int i = 0; i < 10; ++i) {
        std::string data(bytes * size_t(shares[i]) / 100, '\0');
        for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<char>((j * 31 + size_t(i)) & 0xFF);
        wad.lump(wadmaker::mapLumpNames[i], data);
    }
}

// Runs /bin/cat `inputs` > `output`; false when it did not succeed.
bool runCat(const std::vector<std::string>& inputs, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>("/bin/cat")};
    for (const std::string& input : inputs) argv.push_back(const_cast<char*>(input.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Copies `inputs` into `output` through a buffer of `chunk` bytes.
bool plainCopy(const std::vector<std::string>& inputs, const std::string& output, size_t chunk) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    std::vector<char> buffer(chunk);
    bool ok = true;
    for (const std::string& input : inputs) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0) {
            ok = false;
            break;
        }
        ssize_t got;
        while (ok && (got = ::read(in, buffer.data(), chunk)) > 0) ok = ::write(out, buffer.data(), size_t(got)) == got;
        ::close(in);
    }
    return ::close(out) == 0 && ok;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (value <= 0) return false;
        if (std::strcmp(argv[i], "--maps") == 0) options.maps = std::min(value, 32);
        else if (std::strcmp(argv[i], "--map-kb") == 0) options.mapKilobytes = value;
        else if (std::strcmp(argv[i], "--rounds") == 0) options.rounds = value;
        else return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: combined_wad_bench [--maps N] [--map-kb N] [--rounds N]\n");
        return 2;
    }
    char pattern[] = "/tmp/zorbin-wadbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string base = pattern;
    const std::string drive = base + "/drive-c";
    fs::create_directories(drive + "/WADS");
    {
        FILE* config = std::fopen((base + "/MACHINE.CFG").c_str(), "w");
        if (config == nullptr) return 1;
        std::fprintf(config, "drive C = %s\n", drive.c_str());
        std::fclose(config);
    }

    // The PWADs and their list.
    std::vector<std::string> pwadPaths;
    std::string list;
    appendDirectoryLine(list, "C:\\WADS");
    const size_t mapBytes = size_t(options.mapKilobytes) * 1024;
    for (int first = 0; first < options.maps; first += mapsPerPwad) {
        wadmaker::WadBuilder wad;
        const std::string name = "MAPS" + std::to_string(first / mapsPerPwad + 1);
        appendPwadLine(list, name.c_str(), 0, dos::packDate(2005, 7, 14), dos::packTime(15, 4, 0));
        for (int m = first; m < std::min(first + mapsPerPwad, options.maps); ++m) {
            char marker[8];
            std::snprintf(marker, sizeof marker, "MAP%02d", m + 1);
            addMap(wad, marker, mapBytes);
            appendMapLine(list, marker, int32_t(mapBytes));
        }
        pwadPaths.push_back(drive + "/WADS/" + name + ".WAD");
        if (!wad.write(pwadPaths.back())) return 1;
    }
    if (!wadmaker::writeFile(drive + "/PWAD.LST", list)) return 1;
    if (chdir(drive.c_str()) != 0 || dos::useMachine(base) != 0) {
        std::fprintf(stderr, "combined_wad_bench: cannot use the machine in %s\n", base.c_str());
        return 1;
    }

    // The front end's state: settings for DOOM II, the main window with
    // every slot replaced, message boxes answered without a screen.
    keyboard::installBuffer(keyboard::makeMemoryBuffer());
    tui::HeadlessScreen screen{80, 25};
    tui::TGroup root{tui::TRect(0, 0, 80, 25)};
    tui::TScreen::setRoot(&root);
    int warnings = 0;
    installNotices(&messageBoxNotices());
    tui::setMessageBoxHandler([&](const std::string& text, uint16_t) {
        std::fprintf(stderr, "combined_wad_bench: %s\n", text.c_str());
        ++warnings;
        return tui::cmOK;
    });
    resetToDefaults(settings());
    settings().choices.DoomMode = modeDoom2;
    auto* window = new MainWindow(tui::TRect(0, 0, 80, 23), "PWAD.LST");
    for (int slot = 0; slot < options.maps; ++slot) {
        const int pwadRow = slot / mapsPerPwad;
        window->replaceMap(int16_t(pwadRow), int16_t(slot % mapsPerPwad), int16_t(slot));
    }

    // The three copies, each timed at its best; the order turns every
    // round, so none always follows another's writes.
    const std::string catOutput = base + "/cat.out";
    struct Copy {
        const char* name;
        std::function<bool()> run;
        double best = 1e9;
    };
    Copy copies[] = {
        {"the build", [&] { return buildCombinedWad(*window) == 1 && warnings == 0; }},
        {"cat", [&] { return runCat(pwadPaths, catOutput); }},
        {"the plain copy", [&] { return plainCopy(pwadPaths, base + "/plain.out", 32000); }},
    };
    for (int round = 0; round < options.rounds; ++round) {
        for (int i = 0; i < 3; ++i) {
            Copy& copy = copies[(round + i) % 3];
            const auto start = std::chrono::steady_clock::now();
            if (!copy.run()) {
                std::fprintf(stderr, "combined_wad_bench: %s failed\n", copy.name);
                return 1;
            }
            copy.best = std::min(copy.best, secondsSince(start));
        }
    }
    const double best = copies[0].best;
    const double bestCat = copies[1].best;
    const double bestPlain = copies[2].best;
    std::error_code ignored;
    const auto built = fs::file_size(drive + "/ZORBIN.WAD", ignored);
    const auto copied = fs::file_size(catOutput, ignored);

    std::printf("combined WAD: %d maps of %d KB, %.1f MB written (cat: %.1f MB)\n", options.maps,
                options.mapKilobytes, double(built) / 1e6, double(copied) / 1e6);
    std::printf("  buildCombinedWad  %8.2f ms (best of %d)\n", best * 1000, options.rounds);
    std::printf("  cat               %8.2f ms (best of %d)\n", bestCat * 1000, options.rounds);
    std::printf("  read/write loop   %8.2f ms (best of %d, 32000-byte chunks)\n", bestPlain * 1000, options.rounds);
    std::printf("  ratio             %8.2f (target: at most 1.1)\n", best / bestCat);
    std::printf("  loop / cat        %8.2f (what the chunk size alone costs)\n", bestPlain / bestCat);

    tui::TObject::destroy(window);
    if (!benchResourceBuild(base, drive, resourcePwads, options.mapKilobytes, options.rounds, warnings)) return 1;
    tui::setMessageBoxHandler(nullptr);
    tui::TScreen::setRoot(nullptr);
    freeCatalogue();
    keyboard::installBuffer(nullptr);
    if (chdir("/") == 0) fs::remove_all(base, ignored);
    return 0;
}
