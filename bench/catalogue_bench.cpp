// Catalogue benchmark: how much a rescan through the DOS view costs over
// the least work any scanner must do, as a player meets it, and how long a
// full PWAD.LST takes to load. Prints each figure with its target; never
// fails a build.
//
//   catalogue_bench [--dirs N] [--files N] [--wads N] [--rounds N] [--scale]
//                   [--names N] [--keep]
//
// It generates a collection (by default 20,000 files in 2,000 directories,
// 5,000 of them WADs with 1 to 32 maps, some with more than 10,000 lumps,
// a tenth of the names not valid 8.3 names) and, round by round, times the
// baseline (a plain POSIX walk of the same tree that opens every WAD and
// reads its header and directory) and each rescan (TPwadSearch over the
// machine's drive, writing PWAD.LST) in a process of its own, as a player
// meets it:
//   first scan   a new machine: no listing held, every 8.3 alias given and
//                recorded for the first time          target: at most 2.0x
//   new process  a machine whose aliases exist, nothing listed yet in the
//                process (a front end's start-up rescan)  target: 1.2x
//   F5           the second rescan of a running process, a moment after
//                its first                                 target: 1.2x
// and prints the median ratio of each to the baseline of its round. Then:
//   --scale      the same for 100,000 WADs in 40,000 directories (400,000
//                files), the time per WAD against the smaller tree's
//                (target: within 25%) and the scanning processes' peak
//                memory (target: under 64 MB)
//   names        one directory of N (default 30,000) long names alike in
//                their first characters against N plain 8.3 names, listed
//                on a new machine and in a new process (target: at most 2x)
//   the load of a PWAD.LST of 1000 PWADs with 32 maps each (under 20 ms).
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
#include <functional>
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
    int rounds = 5;
    int names = 30000;
    bool scale = false;
    bool keep = false;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
// header and directory. The parts overlap (a rescan's walk opens as it
// goes), so they are not summed.
void breakdown(const std::string& tree) {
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
    std::printf("warm, where the time goes: walk %.1f ms (%zu WADs; a host walk with a stat per entry, "
                "%d entries, %.1f ms), DOS opens by path %.1f ms (host opens of the same files %.1f ms), "
                "openWad by path (open + header + directory) %.1f ms\n",
                walking * 1e3, walk.paths.size(), hostEntries, hostWalking * 1e3, opening * 1e3,
                hostOpening * 1e3, reading * 1e3);
}

double timeRescan(int16_t game, int16_t& found) {
    auto start = std::chrono::steady_clock::now();
    TPwadSearch search(game, nullptr);
    found = search.search("C", "*.WAD");
    return secondsSince(start);
}

struct ChildResult {
    double seconds = -1;
    long found = 0;
    long peakKilobytes = 0;
};

// The work a new process of this program does for the parent (see
// childMain), and what it reports: seconds and a count.
enum class ChildWork { scan, scanTwice, list };

// Runs one piece of work in a new process of this very program (started
// afresh, so nothing of this process carries over, as for a player's new
// front end) and gives back the seconds it reports, its count and its peak
// memory.
ChildResult inChild(ChildWork work, const std::string& machineDir, const std::string& workDir) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    std::fflush(stdout);
    const char* kind = work == ChildWork::scan ? "scan" : work == ChildWork::scanTwice ? "scan-twice" : "list";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(1);
        execl("/proc/self/exe", "catalogue_bench", "--child", kind, machineDir.c_str(), workDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char text[128] = {};
    size_t got = 0;
    while (child > 0 && got < sizeof text - 1) {
        ssize_t n = read(fds[0], text + got, sizeof text - 1 - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fds[0]);
    std::sscanf(text, "%lf %ld", &result.seconds, &result.found);
    if (child > 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        result.peakKilobytes = usage.ru_maxrss;
    }
    return result;
}

// The child's side of inChild: "--child KIND MACHINE WORK".
int childMain(const std::string& kind, const std::string& machineDir, const std::string& workDir) {
    if (chdir(workDir.c_str()) != 0 || dos::useMachine(machineDir) != 0) return 1;
    double seconds = 0;
    long found = 0;
    if (kind == "list") {
        auto start = std::chrono::steady_clock::now();
        dos::FindData data;
        for (int rc = dos::findFirst("C:\\*.*", 0, data); rc == 0; rc = dos::findNext(data)) ++found;
        seconds = secondsSince(start);
    } else {
        int16_t listed = 0;
        if (kind == "scan-twice") {
            // A front end that scanned at start-up; the player presses F5 later.
            timeRescan(gameDoom, listed);
            usleep(200000);
        }
        seconds = timeRescan(gameDoom, listed);
        found = listed;
    }
    std::printf("%.9f %ld\n", seconds, found);
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A machine directory of its own whose drive C: is `tree`, D: `work`.
std::string makeMachine(const std::string& dir, const std::string& tree, const std::string& work) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir + "/MACHINE.CFG") << "drive C = " << tree << "\ndrive D = " << work << "\n";
    return dir;
}

// The rescans of one tree as a player meets them, against the baseline of
// the same round; medians over the rounds.
struct RescanFigures {
    double baselineMs = 0, firstMs = 0, freshMs = 0, f5Ms = 0;
    double firstRatio = 0, freshRatio = 0, f5Ratio = 0;
    long found = 0;
    long peakKilobytes = 0;
};

RescanFigures measureRescans(const std::string& base, const std::string& tree, const std::string& work,
                             int rounds) {
    const std::string machine = makeMachine(base + "/machine", tree, work);
    auto scan = [&](const std::string& machineDir, bool twice) {
        return inChild(twice ? ChildWork::scanTwice : ChildWork::scan, machineDir, work);
    };
    RescanFigures figures;
    scan(machine, false);  // the machine's aliases given once, as by an earlier run
    std::vector<double> baselines, firsts, freshes, f5s, firstRatios, freshRatios, f5Ratios;
    for (int round = 0; round < rounds; ++round) {
        BaselineCount count;
        double baseline = timeBaseline(tree, count);
        ChildResult first = scan(makeMachine(base + "/new-machine", tree, work), false);
        ChildResult fresh = scan(machine, false);
        ChildResult f5 = scan(machine, true);
        baselines.push_back(baseline);
        firsts.push_back(first.seconds);
        freshes.push_back(fresh.seconds);
        f5s.push_back(f5.seconds);
        firstRatios.push_back(first.seconds / baseline);
        freshRatios.push_back(fresh.seconds / baseline);
        f5Ratios.push_back(f5.seconds / baseline);
        figures.found = fresh.found;
        figures.peakKilobytes = std::max({figures.peakKilobytes, first.peakKilobytes, fresh.peakKilobytes,
                                          f5.peakKilobytes});
    }
    figures.baselineMs = median(baselines) * 1e3;
    figures.firstMs = median(firsts) * 1e3;
    figures.freshMs = median(freshes) * 1e3;
    figures.f5Ms = median(f5s) * 1e3;
    figures.firstRatio = median(firstRatios);
    figures.freshRatio = median(freshRatios);
    figures.f5Ratio = median(f5Ratios);
    return figures;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void printRescans(const RescanFigures& f, int rounds) {
    std::printf("rescan as a player meets it (median of %d rounds, ratios to the baseline of the same round):\n",
                rounds);
    std::printf("  baseline (POSIX walk, open, header, directory)  %7.1f ms\n", f.baselineMs);
    std::printf("  first scan of a new machine   %7.1f ms  ratio %.2f (target at most 2.0): %s\n", f.firstMs,
                f.firstRatio, verdict(f.firstRatio <= 2.0));
    std::printf("  new process, aliases kept     %7.1f ms  ratio %.2f (target at most 1.2): %s\n", f.freshMs,
                f.freshRatio, verdict(f.freshRatio <= 1.2));
    std::printf("  F5 in a running process       %7.1f ms  ratio %.2f (target at most 1.2): %s\n", f.f5Ms,
                f.f5Ratio, verdict(f.f5Ratio <= 1.2));
    std::printf("  %ld PWADs with DOOM maps listed; peak memory of a scanning process %ld KB\n", f.found,
                f.peakKilobytes);
}

// One directory of `count` files: long names alike in their first
// characters (aliases into five digits), or plain 8.3 names.
void makeNameDirectory(const std::string& dir, int count, bool longNames) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        char name[64];
        if (longNames) std::snprintf(name, sizeof name, "Collection Of Maps %05d.wad", i);
        else std::snprintf(name, sizeof name, "F%07d.WAD", i);
        int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// Lists drive C: of `machineDir` in a new process; the seconds of the listing.
ChildResult listInChild(const std::string& machineDir) { return inChild(ChildWork::list, machineDir, "/"); }

void measureNames(const std::string& base, int count, int rounds) {
    const std::string longDir = base + "/names-long", plainDir = base + "/names-plain";
    makeNameDirectory(longDir, count, true);
    makeNameDirectory(plainDir, count, false);
    std::vector<double> firstRatios, freshRatios, longFirst, plainFirst, longFresh, plainFresh;
    long listed = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string longMachine = makeMachine(base + "/names-long-machine", longDir, base);
        std::string plainMachine = makeMachine(base + "/names-plain-machine", plainDir, base);
        ChildResult a = listInChild(longMachine);   // aliases given and recorded
        ChildResult b = listInChild(plainMachine);
        ChildResult c = listInChild(longMachine);   // aliases read back
        ChildResult d = listInChild(plainMachine);
        listed = a.found;
        longFirst.push_back(a.seconds);
        plainFirst.push_back(b.seconds);
        longFresh.push_back(c.seconds);
        plainFresh.push_back(d.seconds);
        firstRatios.push_back(a.seconds / b.seconds);
        freshRatios.push_back(c.seconds / d.seconds);
    }
    std::printf("one directory of %d long names alike in their first characters (%ld listed) against %d plain "
                "8.3 names (median of %d):\n", count, listed, count, rounds);
    std::printf("  new machine (aliases given)   %7.1f ms against %7.1f ms  ratio %.2f (target at most 2.0): %s\n",
                median(longFirst) * 1e3, median(plainFirst) * 1e3, median(firstRatios),
                verdict(median(firstRatios) <= 2.0));
    std::printf("  new process (aliases kept)    %7.1f ms against %7.1f ms  ratio %.2f (target at most 2.0): %s\n",
                median(longFresh) * 1e3, median(plainFresh) * 1e3, median(freshRatios),
                verdict(median(freshRatios) <= 2.0));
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
        else if (arg == "--scale") options.scale = true;
        else if (arg == "--names") { if (!number(options.names)) return false; }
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
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) return childMain(argv[2], argv[3], argv[4]);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: catalogue_bench [--dirs N] [--files N] [--wads N] [--rounds N] [--scale] "
                             "[--names N] [--keep]\n");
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

    auto generateStart = std::chrono::steady_clock::now();
    int wads = generate(tree, options);
    std::printf("collection: %d files (%d WADs) in %d directories, made in %.2f s\n", options.files, wads,
                options.dirs, secondsSince(generateStart));
    BaselineCount count;
    timeBaseline(tree, count);
    std::printf("baseline: %d directories, %d PWADs, %ld directory bytes\n", count.directories, count.wads,
                count.directoryBytes);

    // The list is written in D:\, outside the tree being scanned.
    RescanFigures small = measureRescans(base, tree, work, options.rounds);
    printRescans(small, options.rounds);

    if (options.scale) {
        Options big = options;
        big.dirs = 40000;
        big.files = 400000;
        big.wads = 100000;
        std::string bigTree = base + "/big";
        fs::create_directories(bigTree);
        generateStart = std::chrono::steady_clock::now();
        int bigWads = generate(bigTree, big);
        std::printf("scale collection: %d files (%d WADs) in %d directories, made in %.2f s\n", big.files, bigWads,
                    big.dirs, secondsSince(generateStart));
        int bigRounds = std::max(1, options.rounds / 2);
        RescanFigures large = measureRescans(base, bigTree, work, bigRounds);
        printRescans(large, bigRounds);
        double smallFresh = small.freshMs * 1e3 / wads, largeFresh = large.freshMs * 1e3 / bigWads;
        double smallF5 = small.f5Ms * 1e3 / wads, largeF5 = large.f5Ms * 1e3 / bigWads;
        std::printf("time per WAD, %d WADs against %d (target within 25%%):\n", bigWads, wads);
        std::printf("  new process  %6.2f us against %6.2f us  ratio %.2f: %s\n", largeFresh, smallFresh,
                    largeFresh / smallFresh, verdict(largeFresh / smallFresh <= 1.25));
        std::printf("  F5           %6.2f us against %6.2f us  ratio %.2f: %s\n", largeF5, smallF5, largeF5 / smallF5,
                    verdict(largeF5 / smallF5 <= 1.25));
        std::printf("  peak memory of a scanning process %ld KB (target under 64 MB): %s\n", large.peakKilobytes,
                    verdict(large.peakKilobytes < 64 * 1024));
        fs::remove_all(bigTree);
    }

    measureNames(base, options.names, std::max(1, options.rounds / 2 + 1));

    // The parts of a warm rescan, and the DOOM II scan, in this process.
    std::ofstream(base + "/machine/MACHINE.CFG") << "drive C = " << tree << "\ndrive D = " << work << "\n";
    if (chdir(work.c_str()) != 0 || dos::useMachine(base + "/machine") != 0) {
        std::fprintf(stderr, "catalogue_bench: cannot use the machine in %s\n", base.c_str());
        return 1;
    }
    int16_t found = 0;
    timeRescan(gameDoom, found);
    breakdown(tree);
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
    std::printf("loadCatalogue: %d PWADs, %d maps, %zu bytes: first %.2f ms, best %.2f ms (target under 20 ms): %s\n",
                loaded, maps, list.size(), firstLoad * 1e3, bestLoad * 1e3, verdict(firstLoad < 0.020));
    freeCatalogue();

    if (options.keep) {
        std::printf("collection kept in %s\n", base.c_str());
    } else {
        if (chdir("/") != 0) return 1;
        fs::remove_all(base);
    }
    return 0;
}
