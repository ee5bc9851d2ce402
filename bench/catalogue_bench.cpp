// Catalogue benchmark: how much a rescan through the DOS view costs over
// the least work any scanner must do, and how long a full PWAD.LST takes to
// load. Prints its figures; never fails a build.
//
//   catalogue_bench [--dirs N] [--files N] [--wads N] [--rounds N] [--keep]
//
// It generates a collection (by default 20,000 files in 2,000 directories,
// 5,000 of them WADs with 1 to 32 maps, some with more than 10,000 lumps,
// a tenth of the names not valid 8.3 names), then times in the same run:
//   (a) the rescan: TPwadSearch over the machine's drive, writing PWAD.LST
//   (b) the baseline: a plain POSIX walk of the same tree that opens every
//       WAD and reads its header and directory
// and prints (a)/(b): for the very first scan of the machine (listing cache
// cold, 8.3 aliases given for the first time), for the best of the later
// rounds (cache warm), and for a scan in a new process (cache cold, aliases
// kept: what a user's Rescan Drives meets).
// Target: at most 1.5. Then it loads a PWAD.LST of 1000 PWADs with 32 maps
// each (target: under 20 ms) and prints the peak memory of the process.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_search.h"
#include "platform/dos/dos.h"
#include "wadmaker/wad_maker.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int dirs = 2000;
    int files = 20000;
    int wads = 5000;
    int rounds = 3;
    bool keep = false;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A name for file `index`: mostly 8.3, a tenth long or mixed-case host names.
std::string fileName(std::mt19937& random, int index, const char* extension) {
    char name[64];
    if (random() % 10 == 0)
        std::snprintf(name, sizeof name, "Collection Of Maps %d.%s", index, extension);
    else
        std::snprintf(name, sizeof name, "F%07d.%s", index, extension);
    return name;
}

std::string makeWad(std::mt19937& random, bool huge, bool doom2) {
    wadmaker::WadBuilder builder;
    if (huge) {
        // Textures and sprites first: more than 10,000 lumps in all.
        for (int i = 0; i < 10200; ++i) builder.lump("S" + std::to_string(i), size_t(i % 3));
    }
    int maps = 1 + int(random() % 32);
    for (int m = 0; m < maps; ++m) {
        char marker[9];
        if (doom2) std::snprintf(marker, sizeof marker, "MAP%02d", m + 1);
        else std::snprintf(marker, sizeof marker, "E%dM%d", 1 + m / 9, 1 + m % 9);
        builder.map(marker, 1 + random() % 8);
    }
    if (random() % 4 == 0) builder.lump("D_RUNNIN", 16);
    return builder.bytes();
}

// Builds the collection under `root`; returns the number of WADs.
int generate(const std::string& root, const Options& options) {
    std::mt19937 random(12345);
    std::vector<std::string> dirs;
    // Two levels: top directories each holding subdirectories.
    int top = std::max(1, options.dirs / 20);
    for (int t = 0; t < top && int(dirs.size()) < options.dirs; ++t) {
        std::string topDir = root + "/GROUP" + std::to_string(t);
        fs::create_directories(topDir);
        dirs.push_back(topDir);
        for (int s = 0; s < 19 && int(dirs.size()) < options.dirs; ++s) {
            std::string sub = topDir + "/" + (s % 7 == 0 ? "Maps and More " : "SUB") + std::to_string(s);
            fs::create_directories(sub);
            dirs.push_back(sub);
        }
    }
    int wads = 0;
    for (int i = 0; i < options.files; ++i) {
        const std::string& dir = dirs[size_t(i) % dirs.size()];
        bool isWad = int64_t(i) * options.wads / options.files !=
                     int64_t(i + 1) * options.wads / options.files;
        std::string path = dir + "/" + fileName(random, i, isWad ? "wad" : (i % 2 ? "TXT" : "DAT"));
        std::ofstream out(path, std::ios::binary);
        if (isWad) {
            bool huge = wads % 100 == 7;  // fifty of the 5000
            std::string bytes = makeWad(random, huge, wads % 3 == 0);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            ++wads;
        } else {
            out << "a file that is not a WAD " << i << "\n";
        }
    }
    // An old collection: nothing changed in the last moments (the listing
    // cache distrusts directories changed within the current clock tick).
    utimbuf old{};
    old.actime = old.modtime = 870000000;  // 1997
    for (const auto& entry : fs::recursive_directory_iterator(root)) utime(entry.path().c_str(), &old);
    utime(root.c_str(), &old);
    return wads;
}

bool endsWithWad(const char* name) {
    size_t length = std::strlen(name);
    return length > 4 && strcasecmp(name + length - 4, ".wad") == 0;
}

struct BaselineCount {
    int directories = 0;
    int wads = 0;
    long directoryBytes = 0;
};

// The least any scanner does: walk the tree, open every WAD, read its
// header and its directory.
void baselineWalk(const std::string& dir, BaselineCount& count, std::vector<unsigned char>& buffer) {
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return;
    ++count.directories;
    std::vector<std::string> subdirs;
    while (dirent* entry = readdir(handle)) {
        if (entry->d_name[0] == '.') continue;
        std::string path = dir + "/" + entry->d_name;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info;
            isDir = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isDir) {
            subdirs.push_back(path);
            continue;
        }
        if (!endsWithWad(entry->d_name)) continue;
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) continue;
        unsigned char header[12];
        if (read(fd, header, 12) == 12 && std::memcmp(header, "PWAD", 4) == 0) {
            int32_t lumps, offset;
            std::memcpy(&lumps, header + 4, 4);
            std::memcpy(&offset, header + 8, 4);
            if (lumps > 0 && offset >= 0) {
                buffer.resize(size_t(lumps) * 16);
                ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
                if (got > 0) count.directoryBytes += got;
            }
            ++count.wads;
        }
        close(fd);
    }
    closedir(handle);
    for (const std::string& sub : subdirs) baselineWalk(sub, count, buffer);
}

double timeBaseline(const std::string& root, BaselineCount& count) {
    std::vector<unsigned char> buffer;
    count = {};
    auto start = std::chrono::steady_clock::now();
    baselineWalk(root, count, buffer);
    return secondsSince(start);
}

// The walk alone: every directory listed, every matching file handed to a
// handler that only notes its DOS path.
class CollectingWalk : public TDriveSearch {
public:
    int16_t onFile(const char* directory, const dos::FindData& file) override {
        paths.push_back(std::string(directory) + "\\" + file.name);
        return 0;
    }
    std::vector<std::string> paths;
};

// A host walk that stats every entry: what a DOS listing (sizes, dates and
// attributes of every entry) costs at the least.
int hostWalkWithStats(const std::string& dir) {
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return 0;
    int fd = dirfd(handle);
    std::vector<std::string> subdirs;
    int entries = 0;
    while (dirent* entry = readdir(handle)) {
        if (entry->d_name[0] == '.') continue;
        struct stat info;
        if (fstatat(fd, entry->d_name, &info, 0) != 0) continue;
        ++entries;
        if (S_ISDIR(info.st_mode)) subdirs.push_back(dir + "/" + entry->d_name);
    }
    closedir(handle);
    for (const std::string& sub : subdirs) entries += hostWalkWithStats(sub);
    return entries;
}

// Where a warm rescan's time goes: the walk through the DOS view, opening
// each WAD by its DOS path, and the same opens with the reads of a WAD's
// header and directory.
void breakdown(double rescan, const std::string& tree) {
    auto hostStart = std::chrono::steady_clock::now();
    int hostEntries = hostWalkWithStats(tree);
    double hostWalking = secondsSince(hostStart);

    CollectingWalk walk;
    auto start = std::chrono::steady_clock::now();
    walk.search("C", "*.WAD");
    double walking = secondsSince(start);

    start = std::chrono::steady_clock::now();
    for (const std::string& path : walk.paths) {
        int handle = -1;
        if (dos::open(path, dos::openRead, handle) == 0) dos::close(handle);
    }
    double opening = secondsSince(start);

    std::vector<std::string> hostPaths;
    for (const std::string& path : walk.paths) {
        std::string host;
        if (dos::resolvePath(path, host) == 0) hostPaths.push_back(host);
    }
    start = std::chrono::steady_clock::now();
    for (const std::string& host : hostPaths) {
        int fd = ::open(host.c_str(), O_RDONLY);
        if (fd >= 0) ::close(fd);
    }
    double hostOpening = secondsSince(start);

    WadFileIO wad("PWAD");
    start = std::chrono::steady_clock::now();
    for (const std::string& path : walk.paths) {
        if (wad.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) wad.close();
    }
    double reading = secondsSince(start);
    std::printf("warm rescan, where the time goes: walk %.1f ms (%zu WADs; a host walk with a stat "
                "per entry, %d entries, %.1f ms), DOS opens %.1f ms "
                "(host opens of the same files %.1f ms), openWad (open + header + directory) %.1f ms, "
                "the rest (maps, list) %.1f ms\n",
                walking * 1e3, walk.paths.size(), hostEntries, hostWalking * 1e3, opening * 1e3,
                hostOpening * 1e3, reading * 1e3,
                (rescan - walking - reading) * 1e3);
}

double timeRescan(int16_t game, int16_t& found) {
    auto start = std::chrono::steady_clock::now();
    TPwadSearch search(game, nullptr);
    found = search.search("C", "*.WAD");
    return secondsSince(start);
}

std::string fullList() {
    std::string text;
    for (int p = 0; p < 1000; ++p) {
        if (p % 5 == 0) appendDirectoryLine(text, ("C:\\WADS\\DIR" + std::to_string(p / 5)).c_str());
        appendPwadLine(text, ("PWAD" + std::to_string(p)).c_str(), 1234567, dos::packDate(2005, 7, 14),
                       dos::packTime(15, 4, 0));
        for (int m = 1; m <= 32; ++m) {
            char name[8];
            std::snprintf(name, sizeof name, "MAP%02d", m);
            appendMapLine(text, name, 123456);
        }
    }
    return text;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto number = [&](int& target) {
            if (i + 1 >= argc) return false;
            target = std::atoi(argv[++i]);
            return target > 0;
        };
        if (arg == "--keep") options.keep = true;
        else if (arg == "--dirs") { if (!number(options.dirs)) return false; }
        else if (arg == "--files") { if (!number(options.files)) return false; }
        else if (arg == "--wads") { if (!number(options.wads)) return false; }
        else if (arg == "--rounds") { if (!number(options.rounds)) return false; }
        else return false;
    }
    options.wads = std::min(options.wads, options.files);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: catalogue_bench [--dirs N] [--files N] [--wads N] [--rounds N] [--keep]\n");
        return 2;
    }
    char pattern[] = "/tmp/zorbin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string base = pattern;
    std::string tree = base + "/c";
    std::string work = base + "/d";
    fs::create_directories(tree);
    fs::create_directories(work);
    std::ofstream(base + "/MACHINE.CFG") << "drive C = " << tree << "\ndrive D = " << work << "\n";

    auto generateStart = std::chrono::steady_clock::now();
    int wads = generate(tree, options);
    std::printf("collection: %d files (%d WADs) in %d directories, made in %.2f s\n", options.files, wads,
                options.dirs, secondsSince(generateStart));

    // The list is written in D:\, outside the tree being scanned.
    if (chdir(work.c_str()) != 0 || dos::useMachine(base) != 0) {
        std::fprintf(stderr, "catalogue_bench: cannot use the machine in %s\n", base.c_str());
        return 1;
    }
    long rssBefore = peakKilobytes();

    BaselineCount count;
    double baselineFirst = timeBaseline(tree, count);
    int16_t found = 0;
    double rescanFirst = timeRescan(gameDoom, found);
    std::printf("baseline: %d directories, %d PWADs, %ld directory bytes\n", count.directories, count.wads,
                count.directoryBytes);
    std::printf("rescan:   %d PWADs with DOOM maps listed\n", found);
    std::printf("first round:   rescan %.1f ms, baseline %.1f ms, ratio %.2f (listing cache cold)\n",
                rescanFirst * 1e3, baselineFirst * 1e3, rescanFirst / baselineFirst);

    double bestRescan = rescanFirst, bestBaseline = baselineFirst;
    for (int round = 1; round < options.rounds; ++round) {
        bestBaseline = std::min(bestBaseline, timeBaseline(tree, count));
        bestRescan = std::min(bestRescan, timeRescan(gameDoom, found));
    }
    std::printf("best of %d:     rescan %.1f ms, baseline %.1f ms, ratio %.2f (target <= 1.5)\n",
                options.rounds, bestRescan * 1e3, bestBaseline * 1e3, bestRescan / bestBaseline);
    long rssAfterScan = peakKilobytes();
    breakdown(bestRescan, tree);

    // A rescan in a new process on the same machine: the listing cache is
    // cold again, while the 8.3 aliases given by the first scan are kept.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        // Installing the machine again empties the listing cache.
        if (dos::useMachine(base) != 0) _exit(1);
        double fresh = timeRescan(gameDoom, found);
        std::printf("new process:   rescan %.1f ms, ratio %.2f to the best baseline (aliases kept, cache cold)\n",
                    fresh * 1e3, fresh / bestBaseline);
        std::fflush(stdout);
        _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);

    // A DOOM II scan of the same tree lists the other third.
    double rescanDoom2 = timeRescan(gameDoom2, found);
    std::printf("DOOM II rescan: %d PWADs, %.1f ms\n", found, rescanDoom2 * 1e3);

    std::string list = fullList();
    std::ofstream(work + "/PWAD.LST", std::ios::binary) << list;
    double bestLoad = 1e9, firstLoad = 0;
    int16_t loaded = 0;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        loaded = loadCatalogue(nullptr);
        double elapsed = secondsSince(start);
        if (round == 0) firstLoad = elapsed;
        bestLoad = std::min(bestLoad, elapsed);
    }
    int maps = 0;
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next)
        for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next) ++maps;
    std::printf("loadCatalogue: %d PWADs, %d maps, %zu bytes: first %.2f ms, best %.2f ms (target < 20 ms)\n",
                loaded, maps, list.size(), firstLoad * 1e3, bestLoad * 1e3);
    freeCatalogue();

    std::printf("peak memory (ru_maxrss): %ld KB after generating, %ld KB after the scans\n", rssBefore,
                rssAfterScan);

    if (options.keep) {
        std::printf("collection kept in %s\n", base.c_str());
    } else {
        if (chdir("/") != 0) return 1;
        fs::remove_all(base);
    }
    return 0;
}
