#include "tests/hardening/scale/scale_collection.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "platform/text/text.h"
#include "wadmaker/wad_maker.h"

namespace scale {

std::vector<const CollectionFile*> Collection::expected(int game, bool unprivileged) const {
    std::vector<const CollectionFile*> result;
    for (const CollectionFile& file : files) {
        if (file.game != game || file.dosLength > dosPathLimit) continue;
        if (unprivileged && file.lockedForOthers) continue;
        result.push_back(&file);
    }
    return result;
}

namespace {

// A directory being filled: its open descriptor, host path and DOS form.
struct Dir {
    int fd = -1;
    std::string host;
    std::string dos;        // empty once a component has an alias
    size_t dosLength = 0;   // of the DOS path, aliases included
    bool locked = false;    // out of an ordinary user's reach
};

// A name's short form as the DOS view shows it, for the names made here:
// plain 8.3 names in upper case, or an alias whose base fills 8
// characters (the aliased names made here keep at least six characters
// before their first dot once cleaned; the few shorter ones, the case
// twins, are given their length by hand).
struct ShortForm {
    bool plain = true;
    size_t length = 0;
};

bool isPlainChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

ShortForm shortFormOf(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    bool plain = !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
                 (dot == std::string::npos || !extension.empty());
    for (char c : base) plain = plain && isPlainChar(c);
    for (char c : extension) plain = plain && isPlainChar(c);
    if (plain) return {true, name.size()};
    size_t lastDot = name.rfind('.');
    size_t extensionLength = lastDot == std::string::npos ? 0 : std::min<size_t>(3, name.size() - lastDot - 1);
    return {false, 8 + (extensionLength > 0 ? 1 + extensionLength : 0)};
}

uint16_t packedDate(const std::tm& t) {
    return static_cast<uint16_t>((t.tm_year + 1900 - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}
// Without the seconds: the list's time text has none.
uint16_t packedTime(const std::tm& t) { return static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5); }

// What one file is to hold and what a scan must make of it.
struct FileSpec {
    std::string bytes;
    int game = -1;
    std::vector<ExpectedMap> maps;
    std::string note;
    mode_t mode = 0644;
    // The short form's length when the name is one of the few aliased
    // names shorter than 8 characters (case twins); 0: worked out.
    size_t shortLength = 0;
    // Sparse files far larger than their bytes: `farBytes` written at
    // `farOffset`, and the file made `length` long (0: as written).
    std::string farBytes;
    uint64_t farOffset = 0;
    uint64_t length = 0;
    // A time stamp of its own instead of the next one (0: the next).
    time_t stamp = 0;
};

std::string markerName(int game, int index) {
    char name[9];
    if (game == 0) std::snprintf(name, sizeof name, "E%dM%d", 1 + index / 9, 1 + index % 9);
    else std::snprintf(name, sizeof name, "MAP%02d", index + 1);
    return name;
}

// A PWAD with `count` maps of `game`, each of ten lumps of `lumpSize`.
FileSpec mapsWad(int game, int count, size_t lumpSize, const char* identification = "PWAD") {
    wadmaker::WadBuilder builder(identification);
    FileSpec spec;
    for (int m = 0; m < count; ++m) {
        std::string marker = markerName(game, m);
        builder.map(marker, lumpSize);
        spec.maps.push_back({marker, static_cast<int32_t>(10 * lumpSize)});
    }
    spec.bytes = builder.bytes();
    spec.game = std::strcmp(identification, "PWAD") == 0 ? game : -1;
    if (spec.game == -1) spec.maps.clear();
    return spec;
}

FileSpec notListed(std::string bytes, std::string note) {
    FileSpec spec;
    spec.bytes = std::move(bytes);
    spec.note = std::move(note);
    return spec;
}

// A PWAD whose directory stands right after the header, before the data
// (as some tools write them), so that cutting the file leaves the
// directory whole and the lumps past the end.
std::string directoryFirstWad(int maps, size_t lumpSize) {
    std::vector<std::pair<std::string, size_t>> lumps;
    for (int m = 0; m < maps; ++m) {
        lumps.emplace_back(markerName(0, m), 0);
        for (const char* name : wadmaker::mapLumpNames) lumps.emplace_back(name, lumpSize);
    }
    std::string bytes(12, '\0');
    std::memcpy(bytes.data(), "PWAD", 4);
    wadmaker::putInt32(bytes, 4, static_cast<int32_t>(lumps.size()));
    wadmaker::putInt32(bytes, 8, 12);
    size_t data = 12 + 16 * lumps.size();
    for (const auto& [name, size] : lumps) {
        std::string entry(16, '\0');
        wadmaker::putInt32(entry, 0, static_cast<int32_t>(data));
        wadmaker::putInt32(entry, 4, static_cast<int32_t>(size));
        std::memcpy(entry.data() + 8, name.data(), std::min<size_t>(8, name.size()));
        bytes += entry;
        data += size;
    }
    bytes.resize(data, '\x55');
    return bytes;
}

// The damaged and impostor files, by number; every one must stay out of
// every list.
FileSpec brokenFile(int kind, uint32_t seed) {
    std::string good = mapsWad(0, 2, 8).bytes;  // 12 + 160 data + 22 * 16 directory
    switch (kind % 17) {
    case 0: return notListed("", "zero length");
    case 1: return notListed("PWAD", "identification only");
    case 2: return notListed(good.substr(0, 11), "header cut");
    case 3: {
        std::string bytes = good.substr(0, 12);
        return notListed(bytes, "header only");
    }
    case 4: return notListed(good.substr(0, good.size() - 100), "directory cut");
    case 5: {
        std::string bytes = directoryFirstWad(2, 40);
        bytes.resize(bytes.size() - 500);
        return notListed(bytes, "lumps past the end (file cut after its directory)");
    }
    case 6: {
        std::string bytes = good;
        wadmaker::putInt32(bytes, 4, -22);
        return notListed(bytes, "negative lump count");
    }
    case 7: {
        std::string bytes = good;
        wadmaker::putInt32(bytes, 8, -4096);
        return notListed(bytes, "negative directory offset");
    }
    case 8: {
        std::string bytes = good;
        wadmaker::putInt32(bytes, 4, INT32_MAX);
        return notListed(bytes, "lump count 2^31-1");
    }
    case 9: {
        std::string bytes = good;
        wadmaker::putInt32(bytes, 4, 20000);
        return notListed(bytes, "lump count 20,000 in a small file");
    }
    case 10: {
        std::string bytes = good;
        wadmaker::putInt32(bytes, 8, 0x7FFFFF00);
        return notListed(bytes, "directory offset past the end");
    }
    case 11: return notListed(mapsWad(0, 3, 4, "IWAD").bytes, "an IWAD with maps");
    case 12: return notListed("This is a text file, not a WAD.\r\n", "text named *.WAD");
    case 13: {
        std::string bytes(777, '\0');
        for (char& c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 16);
        }
        return notListed(bytes, "random bytes");
    }
    case 14: {
        std::string bytes(12, '\0');
        std::memcpy(bytes.data(), "PWAD", 4);
        wadmaker::putInt32(bytes, 8, 12);
        return notListed(bytes, "PWAD without lumps");
    }
    case 15: {
        wadmaker::WadBuilder builder;
        builder.lump("D_RUNNIN", 64).lump("PLAYPAL", 768);
        return notListed(builder.bytes(), "PWAD without maps");
    }
    default: {
        // A map whose THINGS lump claims a negative size.
        std::string bytes = good;
        size_t directory = 12 + 160;
        wadmaker::putInt32(bytes, directory + 16 + 4, -100);
        return notListed(bytes, "map lump of negative size");
    }
    }
}

// A PWAD of 20,000 lumps: `before` graphics lumps, the maps, then
// graphics again up to the total.
FileSpec hugeWad(int game, int mapsAt, int maps, const char* identification = "PWAD") {
    constexpr int total = 20000;
    wadmaker::WadBuilder builder(identification);
    FileSpec spec;
    int made = 0;
    for (; made < mapsAt; ++made) builder.lump("G" + std::to_string(made), size_t(made % 3));
    for (int m = 0; m < maps; ++m) {
        std::string marker = markerName(game, m);
        builder.map(marker, 6);
        spec.maps.push_back({marker, 60});
        made += 11;
    }
    for (; made < total; ++made) builder.lump("S" + std::to_string(made), size_t(made % 2));
    spec.bytes = builder.bytes();
    spec.game = maps > 0 && std::strcmp(identification, "PWAD") == 0 ? game : -1;
    if (spec.game == -1) spec.maps.clear();
    return spec;
}

class Writer {
public:
    explicit Writer(Collection& out) : out(out) {}

    bool ok() const { return out.error.empty(); }

    Dir root(const std::string& host) {
        Dir dir;
        dir.fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir.fd < 0) fail("cannot open " + host);
        dir.host = host;
        dir.dos = "C:";
        dir.dosLength = 2;
        return dir;
    }

    // A subdirectory, left open; close it with done().
    Dir subdirectory(const Dir& parent, const std::string& name) {
        Dir dir;
        if (::mkdirat(parent.fd, name.c_str(), 0755) != 0) fail("cannot make " + parent.host + "/" + name);
        dir.fd = ::openat(parent.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir.fd < 0) fail("cannot open " + parent.host + "/" + name);
        ++out.directories;
        ShortForm form = shortFormOf(name);
        dir.host = parent.host + "/" + name;
        dir.dos = form.plain && !parent.dos.empty() ? parent.dos + "\\" + text::upper(name) : "";
        dir.dosLength = parent.dosLength + 1 + form.length;
        dir.locked = parent.locked;
        return dir;
    }

    static void done(Dir& dir) {
        if (dir.fd >= 0) ::close(dir.fd);
        dir.fd = -1;
    }

    // Writes one file with the next time stamp and records it.
    void file(const Dir& dir, const std::string& name, const FileSpec& spec) {
        // A directory not held open (the bulk's thousands) is named by path.
        constexpr int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
        int fd = dir.fd >= 0 ? ::openat(dir.fd, name.c_str(), flags, 0644)
                             : ::open((dir.host + "/" + name).c_str(), flags, 0644);
        if (fd < 0) {
            fail("cannot create " + dir.host + "/" + name);
            return;
        }
        size_t done = 0;
        while (done < spec.bytes.size()) {
            ssize_t wrote = ::write(fd, spec.bytes.data() + done, spec.bytes.size() - done);
            if (wrote <= 0) break;
            done += size_t(wrote);
        }
        if (!spec.farBytes.empty() &&
            ::pwrite(fd, spec.farBytes.data(), spec.farBytes.size(), off_t(spec.farOffset)) !=
                ssize_t(spec.farBytes.size()))
            fail("cannot write far into " + dir.host + "/" + name);
        if (spec.length != 0 && ::ftruncate(fd, off_t(spec.length)) != 0) fail("cannot size " + dir.host + "/" + name);
        time_t stamp = spec.stamp != 0 ? spec.stamp : nextStamp();
        struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
        ::futimens(fd, times);
        if (spec.mode != 0644) ::fchmod(fd, spec.mode);
        ::close(fd);
        if (done != spec.bytes.size()) fail("cannot write " + dir.host + "/" + name);

        CollectionFile record;
        record.hostPath = dir.host + "/" + name;
        ShortForm form = shortFormOf(name);
        if (spec.shortLength != 0) form = {false, spec.shortLength};
        record.dosPath = form.plain && !dir.dos.empty() ? dir.dos + "\\" + text::upper(name) : "";
        record.dosLength = dir.dosLength + 1 + form.length;
        record.game = spec.game;
        record.maps = spec.maps;
        uint64_t length = spec.bytes.size();
        if (!spec.farBytes.empty()) length = std::max<uint64_t>(length, spec.farOffset + spec.farBytes.size());
        if (spec.length != 0) length = spec.length;
        // DOS sizes are 32-bit: a larger file shows as 4294967295 bytes.
        record.size = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
        std::tm local{};
        localtime_r(&stamp, &local);
        record.date = packedDate(local);
        record.time = packedTime(local);
        // DOS dates run from 1980 to 2107: times outside show as the first
        // or the last moment it has (the list drops the seconds).
        if (local.tm_year + 1900 < 1980) {
            record.date = 1 << 5 | 1;
            record.time = 0;
        } else if (local.tm_year + 1900 > 2107) {
            record.date = 127 << 9 | 12 << 5 | 31;
            record.time = 23 << 11 | 59 << 5;
        }
        record.lockedForOthers = dir.locked || (spec.mode & 0004) == 0;
        record.note = spec.note;
        out.files.push_back(std::move(record));
        ++out.wadFiles;
    }

    // A symbolic link named `name` in `dir`, leading to `target`.
    void link(const Dir& dir, const std::string& name, const std::string& target) {
        if (::symlinkat(target.c_str(), dir.fd, name.c_str()) != 0) fail("cannot link " + dir.host + "/" + name);
    }

    // Records a file as a scan meets it through a directory link: same
    // contents and time as `original`, another DOS path.
    void seenThrough(const CollectionFile& original, const Dir& linkDir, const std::string& name) {
        CollectionFile record = original;
        record.hostPath = linkDir.host + "/" + name;
        record.dosPath = linkDir.dos + "\\" + name;
        record.dosLength = record.dosPath.size();
        out.files.push_back(std::move(record));
    }

    // A link a scan must pass over: it leads nowhere or to no ordinary file.
    void deadLink(const Dir& dir, const std::string& name, const std::string& target, const std::string& note) {
        link(dir, name, target);
        CollectionFile record;
        record.hostPath = dir.host + "/" + name;
        record.note = note;
        out.files.push_back(std::move(record));
        ++out.wadFiles;
    }

    void fail(const std::string& what) {
        if (out.error.empty()) out.error = what;
    }

    Collection& out;

private:
    // Time stamps from 1985 on, one every 21 hours 55 minutes, so that
    // 20,000 files reach past 2030 and every minute value comes round.
    time_t nextStamp() { return 473385600 + time_t(stamps++) * 78900; }
    int stamps = 0;
};

std::string padded(std::string text, size_t length, const std::string& tail) {
    if (text.size() + tail.size() < length) text.append(length - text.size() - tail.size(), 'x');
    return text + tail;
}

// One bulk file: its name by its number, its contents by a cycle of kinds.
void bulkFile(Writer& writer, const Dir& dir, int index) {
    char name[64];
    std::string hostName;
    if (index % 97 == 5) {
        hostName = padded("Long host name of map collection number " + std::to_string(index) + " ", 255, ".wad");
    } else if (index % 13 == 3) {
        std::snprintf(name, sizeof name, "Mixed Case Maps %d.Wad", index);
        hostName = name;
    } else if (index % 17 == 4) {
        std::snprintf(name, sizeof name, "mapset%d.v2.final.wad", index);
        hostName = name;
    } else if (index % 7 == 1) {
        std::snprintf(name, sizeof name, "w%07d.wad", index);
        hostName = name;
    } else {
        std::snprintf(name, sizeof name, "W%07d.WAD", index);
        hostName = name;
    }

    int kind = index % 20;
    FileSpec spec;
    if (kind <= 11) {
        spec = mapsWad(0, 1 + index % 4, size_t(1 + index % 50));
    } else if (kind == 12) {
        // Maps, music, more maps: only the first group counts.
        wadmaker::WadBuilder builder;
        builder.map("E1M1", 3).map("E1M2", 5).lump("D_E1M1", 40).map("E1M3", 7);
        spec.bytes = builder.bytes();
        spec.game = 0;
        spec.maps = {{"E1M1", 30}, {"E1M2", 50}};
    } else if (kind <= 14) {
        spec = mapsWad(1, 1 + index % 5, size_t(2 + index % 30));
    } else if (kind == 15) {
        // A DOOM II map, then a DOOM marker: DOOM II lists MAP01, DOOM nothing.
        wadmaker::WadBuilder builder;
        builder.map("MAP01", 9).map("E1M1", 9);
        spec.bytes = builder.bytes();
        spec.game = 1;
        spec.maps = {{"MAP01", 90}};
    } else if (kind == 16) {
        spec = brokenFile(index / 20, uint32_t(index));
    } else if (kind == 17) {
        spec = notListed(mapsWad(0, 1, 4, "IWAD").bytes, "an IWAD");
    } else if (kind == 18) {
        spec = notListed("not a WAD at all " + std::to_string(index) + "\n", "text named *.WAD");
    } else {
        spec = notListed("", "zero length");
    }
    writer.file(dir, hostName, spec);
}

// Names that meet in one directory: 150 long names with the same first
// letters (aliases ~1 to ~150), case twins, and names DOS cannot take.
void collidingNames(Writer& writer, const Dir& dir, int& made) {
    char name[64];
    for (int i = 0; i < 150; ++i, ++made) {
        std::snprintf(name, sizeof name, "Collision Set Member %03d.wad", i);
        FileSpec spec = mapsWad(0, 1, size_t(1 + i));
        spec.note = "one of 150 names alike in 8.3 form";
        writer.file(dir, name, spec);
    }
    const struct {
        const char* name;
        size_t shortLength;
    } odd[] = {
        {"TWIN.WAD", 0}, {"twin.wad", 10}, {"Twin.Wad", 10},
        {"a+b=c;d,e.wad", 0}, {"x[1] (copy).wad", 0}, {"\xc3\x9c" "n\xc3\xaf" "code M\xc3\xa4" "ps.wad", 0},
        {"name with  blanks.wad", 0}, {"CAPS.Wad", 0},
        // Characters DOS reserves for paths, wildcards and devices, and
        // control characters: every one of them gets an alias.
        {"back\\slash name.wad", 0}, {"new\nline name.wad", 0}, {"tab\there name.wad", 0},
        {"colon:name here.wad", 0}, {"star*name here.wad", 0}, {"quest?name here.wad", 0},
        {"quote\"name here.wad", 0}, {"pipe|name here.wad", 0}, {"less<more>name.wad", 0},
        // A host name that is itself an alias the collision set would get.
        {"COLLIS~1.WAD", 0}, {"COLLI~10.WAD", 0},
    };
    for (const auto& entry : odd) {
        FileSpec spec = mapsWad(0, 2, 3);
        spec.shortLength = entry.shortLength;
        spec.note = std::string("odd name ") + entry.name;
        writer.file(dir, entry.name, spec);
        ++made;
    }
    // The system's own combined WAD is never listed, whatever its case.
    FileSpec own = notListed(mapsWad(0, 1, 5).bytes, "the system's own zorbin.wad");
    writer.file(dir, "zorbin.wad", own);
    ++made;
}

int makeBulk(Writer& writer, const Dir& root, int count, int groups) {
    Dir bulk = writer.subdirectory(root, "BULK");
    std::vector<Dir> dirs;
    const char* const subNames[] = {"D0", "D1", "D2", "Sub Folder With A Long Name 0",
                                    "Sub Folder With A Long Name 1", "Sub Folder With A Long Name 2"};
    for (int g = 0; g < groups && writer.ok(); ++g) {
        char name[12];
        std::snprintf(name, sizeof name, "G%02d", g);
        Dir group = writer.subdirectory(bulk, name);
        for (const char* sub : subNames) {
            dirs.push_back(writer.subdirectory(group, sub));
            Writer::done(dirs.back());
        }
        dirs.push_back(group);
        Writer::done(dirs.back());
    }
    int made = 0;
    if (writer.ok()) collidingNames(writer, dirs[0], made);
    for (int i = 0; made < count && writer.ok(); ++i, ++made) bulkFile(writer, dirs[size_t(i) % dirs.size()], i);
    for (Dir& dir : dirs) Writer::done(dir);
    Writer::done(bulk);
    return made;
}

int makeDeep(Writer& writer, const Dir& root) {
    int made = 0;
    Dir deep = writer.subdirectory(root, "DEEP");
    // 8.3 names: C:\DEEP\NEST0001\...; LEVELnn.WAD fits up to level 6.
    Dir dir = deep;
    dir.fd = ::dup(deep.fd);
    for (int level = 1; level <= 12 && writer.ok(); ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "NEST%04d", level);
        Dir next = writer.subdirectory(dir, name);
        Writer::done(dir);
        dir = next;
        std::snprintf(name, sizeof name, "LEVEL%02d.WAD", level);
        writer.file(dir, name, mapsWad(0, 1, size_t(level)));
        ++made;
        if (level == 7) {
            // C:\DEEP\NEST0001\...\NEST0007 has 70 characters: a file
            // name of 8 fills the path to 79, one of 9 passes it.
            writer.file(dir, "A123.WAD", mapsWad(0, 1, 2));
            writer.file(dir, "A1234.WAD", mapsWad(0, 1, 2));
            made += 2;
        }
    }
    Writer::done(dir);

    // 250-byte host names, 30 levels: the host path passes 7,000 bytes.
    dir = deep;
    dir.fd = ::dup(deep.fd);
    for (int level = 1; level <= 30 && writer.ok(); ++level) {
        std::string name = padded("Deeply nested directory with a long host name, level " + std::to_string(level) +
                                      " ", 250, "");
        Dir next = writer.subdirectory(dir, name);
        Writer::done(dir);
        dir = next;
        FileSpec spec = mapsWad(0, 1, size_t(level));
        spec.note = "255-byte name at level " + std::to_string(level) + " of the long chain";
        writer.file(dir, padded("Level " + std::to_string(level) + " map of the long chain ", 255, ".wad"), spec);
        ++made;
    }
    Writer::done(dir);
    Writer::done(deep);
    return made;
}

int makeLinks(Writer& writer, const Dir& root) {
    int made = 0;
    Dir links = writer.subdirectory(root, "LINKS");
    Dir real = writer.subdirectory(links, "REAL");
    writer.file(real, "R1.WAD", mapsWad(0, 1, 11));
    const CollectionFile r1 = writer.out.files.back();
    writer.file(real, "R2.WAD", mapsWad(0, 2, 12));
    const CollectionFile r2 = writer.out.files.back();
    made += 2;
    // Links back into the tree they stand in: never listed.
    writer.link(real, "SELF", ".");
    writer.link(real, "UP", "..");
    writer.link(real, "TOROOT", root.host);
    // A link to a sibling is followed: its files are listed through it too.
    writer.link(links, "ALIAS", "REAL");
    Dir alias = links;
    alias.host = links.host + "/ALIAS";
    alias.dos = links.dos + "\\ALIAS";
    writer.seenThrough(r1, alias, "R1.WAD");
    writer.seenThrough(r2, alias, "R2.WAD");

    // Two directories that link to each other: each is listed once more
    // through the other's link, and the walk ends there.
    Dir p = writer.subdirectory(links, "P");
    Dir q = writer.subdirectory(links, "Q");
    writer.file(p, "P1.WAD", mapsWad(0, 1, 13));
    const CollectionFile p1 = writer.out.files.back();
    writer.file(q, "Q1.WAD", mapsWad(0, 1, 14));
    const CollectionFile q1 = writer.out.files.back();
    made += 2;
    writer.link(p, "TOQ", "../Q");
    writer.link(q, "TOP", "../P");
    Dir pq = p, qp = q;
    pq.host = p.host + "/TOQ";
    pq.dos = p.dos + "\\TOQ";
    qp.host = q.host + "/TOP";
    qp.dos = q.dos + "\\TOP";
    writer.seenThrough(q1, pq, "Q1.WAD");
    writer.seenThrough(p1, qp, "P1.WAD");

    // Links that lead nowhere: a -> b -> a, a link to itself, dangling ones.
    writer.link(links, "LA", "LB");
    writer.link(links, "LB", "LA");
    writer.deadLink(links, "LOOPA.WAD", "LOOPB.WAD", "link loop a -> b -> a");
    writer.deadLink(links, "LOOPB.WAD", "LOOPA.WAD", "link loop b -> a -> b");
    writer.deadLink(links, "SELFLINK.WAD", "SELFLINK.WAD", "link to itself");
    writer.deadLink(links, "DANGLE.WAD", "NOWHERE.WAD", "dangling link");
    writer.link(links, "DANGDIR", "MISSING");
    made += 4;
    // A link to a file is a file.
    // A ladder: each rung holds two links to the next, 2^36 paths in all,
    // to be walked without following every one of them.
    Dir ladder = writer.subdirectory(links, "LADDER");
    constexpr int rungs = 36;
    for (int rung = 0; rung <= rungs; ++rung) {
        Dir dir = writer.subdirectory(ladder, "R" + std::to_string(rung));
        if (rung < rungs) {
            const std::string next = "../R" + std::to_string(rung + 1);
            writer.link(dir, "A", next);
            writer.link(dir, "B", next);
        }
        Writer::done(dir);
    }
    Writer::done(ladder);
    writer.link(links, "FILELINK.WAD", "REAL/R1.WAD");
    writer.seenThrough(r1, links, "FILELINK.WAD");
    ++writer.out.wadFiles;
    ++made;
    for (Dir* dir : {&real, &p, &q, &links}) Writer::done(*dir);
    return made;
}

int makeBroken(Writer& writer, const Dir& root) {
    int made = 0;
    Dir broken = writer.subdirectory(root, "BROKEN");
    for (int kind = 0; kind < 17; ++kind, ++made) {
        char name[16];
        std::snprintf(name, sizeof name, "BAD%02d.WAD", kind);
        writer.file(broken, name, brokenFile(kind, 99u + uint32_t(kind)));
    }
    writer.file(broken, "ZORBIN.WAD", notListed(mapsWad(0, 2, 5).bytes, "the system's own ZORBIN.WAD"));
    writer.file(broken, "DOOM2.WAD", notListed(mapsWad(1, 32, 2, "IWAD").bytes, "an IWAD named like the game's"));
    // A directory named *.WAD is walked, never opened as a WAD.
    Dir folder = writer.subdirectory(broken, "FOLDER.WAD");
    writer.file(folder, "INNER.WAD", mapsWad(0, 1, 9));
    Writer::done(folder);
    // Hidden: names that begin with a dot.
    FileSpec hidden = mapsWad(0, 1, 9);
    hidden.game = -1;
    hidden.note = "hidden file";
    writer.file(broken, ".HIDDEN.WAD", hidden);
    Dir secret = writer.subdirectory(broken, ".secret");
    hidden.note = "in a hidden directory";
    writer.file(secret, "VISIBLE.WAD", hidden);
    Writer::done(secret);
    made += 5;
    // What DOS knows nothing of: a FIFO (opening it would wait for ever)
    // and links to devices.
    if (::mkfifoat(broken.fd, "PIPE.WAD", 0644) != 0) writer.fail("cannot make PIPE.WAD");
    CollectionFile fifo;
    fifo.hostPath = broken.host + "/PIPE.WAD";
    fifo.note = "a FIFO";
    writer.out.files.push_back(fifo);
    ++writer.out.wadFiles;
    writer.deadLink(broken, "ZERO.WAD", "/dev/zero", "link to /dev/zero");
    writer.deadLink(broken, "NULL.WAD", "/dev/null", "link to /dev/null");
    made += 3;
    // Time stamps at and past the ends of DOS's calendar.
    Dir dates = writer.subdirectory(broken, "DATES");
    const struct {
        const char* name;
        time_t stamp;
    } stamps[] = {{"Y1970.WAD", 1}, {"Y1979.WAD", 315000000}, {"Y2000.WAD", 946684800},
                  {"Y2107.WAD", 4354819200}, {"Y2200.WAD", 7258118400}};
    for (const auto& [name, stamp] : stamps) {
        FileSpec spec = mapsWad(0, 1, 3);
        spec.stamp = stamp;
        writer.file(dates, name, spec);
        ++made;
    }
    Writer::done(dates);
    Writer::done(broken);
    return made;
}

int makeHuge(Writer& writer, const Dir& root) {
    Dir huge = writer.subdirectory(root, "HUGE");
    FileSpec noMaps = hugeWad(0, 0, 0);
    noMaps.note = "20,000 lumps, no map";
    writer.file(huge, "NOMAPS.WAD", noMaps);
    writer.file(huge, "ONEMAP.WAD", hugeWad(0, 19989, 1));
    writer.file(huge, "MAPFIRST.WAD", hugeWad(0, 0, 9));
    writer.file(huge, "DOOM2BIG.WAD", hugeWad(1, 19989, 1));
    FileSpec iwad = hugeWad(0, 100, 9, "IWAD");
    iwad.note = "an IWAD of 20,000 lumps";
    writer.file(huge, "BIGIWAD.WAD", iwad);
    FileSpec cut = hugeWad(0, 19989, 1);
    cut.bytes.resize(cut.bytes.size() - 16 * 5000);
    cut = notListed(cut.bytes, "20,000 lumps, directory cut");
    writer.file(huge, "BIGCUT.WAD", cut);
    // Sparse giants, their bytes few: 5 GB with its directory and maps at
    // the start (DOS shows 4294967295 bytes), and 2.1 GB with them near
    // the end, past 2,000,000,000.
    FileSpec giant;
    giant.bytes = directoryFirstWad(1, 30);
    giant.length = 5ull << 30;
    giant.game = 0;
    giant.maps = {{"E1M1", 300}};
    giant.note = "5 GB, sparse";
    writer.file(huge, "GIANT.WAD", giant);
    FileSpec far;
    {
        std::string bytes = directoryFirstWad(1, 20);
        const uint32_t base = 2000000000u;
        // Header at the start, directory and data moved to `base`.
        int32_t lumps = 11;
        std::string header = bytes.substr(0, 12);
        wadmaker::putInt32(header, 8, int32_t(base));
        std::string body = bytes.substr(12);
        for (int i = 0; i < lumps; ++i) {
            size_t entry = size_t(i) * 16;
            int32_t position = 0;
            std::memcpy(&position, body.data() + entry, 4);
            wadmaker::putInt32(body, entry, int32_t(base - 12 + uint32_t(position)));
        }
        far.bytes = header;
        far.farBytes = body;
        far.farOffset = base;
        far.length = 2100000000ull;
        far.game = 0;
        far.maps = {{"E1M1", 200}};
        far.note = "2.1 GB, sparse, directory past 2,000,000,000";
    }
    writer.file(huge, "FARDIR.WAD", far);
    // A header claiming 134 million lumps in a sparse file long enough to
    // hold them: refused without reading or allocating 2 GB.
    FileSpec claims;
    claims.bytes = std::string("PWAD") + std::string(8, '\0');
    wadmaker::putInt32(claims.bytes, 4, 134000000);
    wadmaker::putInt32(claims.bytes, 8, 12);
    claims.length = 12 + 134000000ull * 16;
    claims.note = "2 GB sparse, a directory of 134 million lumps";
    writer.file(huge, "CLAIMS.WAD", claims);
    Writer::done(huge);
    return 9;
}

int makeLocked(Writer& writer, const Dir& root) {
    int made = 0;
    Dir locked = writer.subdirectory(root, "LOCKED");
    const struct {
        const char* name;
        mode_t mode;
    } closed[] = {{"SHUT", 0000}, {"NOLIST", 0311}, {"NOENTER", 0644}};
    for (const auto& [name, mode] : closed) {
        Dir dir = writer.subdirectory(locked, name);
        dir.locked = true;
        for (int i = 0; i < 3; ++i, ++made) {
            char file[16];
            std::snprintf(file, sizeof file, "IN%d.WAD", i);
            writer.file(dir, file, mapsWad(0, 1 + i, 5));
        }
        Writer::done(dir);
        if (::fchmodat(locked.fd, name, mode, 0) != 0) writer.fail(std::string("cannot lock ") + name);
    }
    Dir open = writer.subdirectory(locked, "OPEN");
    FileSpec secret = mapsWad(0, 1, 7);
    secret.mode = 0000;
    writer.file(open, "SECRET.WAD", secret);
    // Writable by its owner, readable by no one (root aside).
    FileSpec writeOnly = mapsWad(0, 1, 8);
    writeOnly.mode = 0200;
    writer.file(open, "PRIVATE.WAD", writeOnly);
    writer.file(open, "PUBLIC.WAD", mapsWad(0, 1, 9));
    made += 3;
    Writer::done(open);
    Writer::done(locked);
    return made;
}

// Removes everything inside the open directory `fd`.
bool emptyDirectory(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    std::vector<std::string> names;
    while (dirent* item = ::readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            ::fchmodat(::dirfd(dir), name.c_str(), 0755, 0);
            int child = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = child >= 0 && emptyDirectory(child) && ok;
            ok = ::unlinkat(::dirfd(dir), name.c_str(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(::dirfd(dir), name.c_str(), 0) == 0 && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

Collection generateCollection(const std::string& driveRoot, const CollectionOptions& options) {
    Collection collection;
    Writer writer(collection);
    Dir root = writer.root(driveRoot);
    if (!writer.ok()) return collection;
    int special = makeDeep(writer, root) + makeLinks(writer, root) + makeBroken(writer, root) +
                  makeHuge(writer, root) + makeLocked(writer, root);
    makeBulk(writer, root, options.wadFiles - special, options.bulkGroups);
    Writer::done(root);
    return collection;
}

Collection generateCollidingNames(const std::string& driveRoot, int count) {
    Collection collection;
    Writer writer(collection);
    Dir root = writer.root(driveRoot);
    if (!writer.ok()) return collection;
    Dir flat = writer.subdirectory(root, "FLAT");
    char name[64];
    for (int i = 0; i < count && writer.ok(); ++i) {
        std::snprintf(name, sizeof name, "Collision Set Member %05d.wad", i);
        writer.file(flat, name, mapsWad(0, 1, size_t(1 + i % 90)));
    }
    Writer::done(flat);
    Writer::done(root);
    return collection;
}

bool removeTree(const std::string& hostPath) {
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return ::unlink(hostPath.c_str()) == 0;
    ::chmod(hostPath.c_str(), 0755);
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !emptyDirectory(fd)) return false;
    return ::rmdir(hostPath.c_str()) == 0;
}

}  // namespace scale
