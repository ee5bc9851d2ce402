// A WAD as the resource merge reads it: its directory, and its lumps read
// whole on request. The builder answers it from its own WAD reader; tests
// and the host's IWAD answer it from bytes or a host file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace wadres {

struct DirectoryEntry {
    std::string name;  // folded (lumpName)
    int32_t position = 0;
    int32_t size = 0;
};

class WadSource {
public:
    virtual ~WadSource() = default;
    // The directory in file order.
    virtual const std::vector<DirectoryEntry>& entries() const = 0;
    // Reads entry `index` whole into `data`; false when not all of its
    // bytes can be read (a lump past the file's end, a read error).
    virtual bool readLump(size_t index, std::string& data) = 0;
};

// The index of the last entry named `name` (the one the game finds), or -1.
using LastIndex = std::unordered_map<std::string, size_t>;
LastIndex lastIndexOf(const std::vector<DirectoryEntry>& entries);
long findLast(const LastIndex& index, const std::string& name);

// Which entries lie between flat markers: F_START or FF_START opens a
// range, F_END or FF_END closes it. The markers themselves, inner markers
// (F1_START ...) and empty lumps are no flats.
std::vector<bool> flatEntries(const std::vector<DirectoryEntry>& entries);

// A WAD held in memory (tests, and files read whole).
class MemoryWad : public WadSource {
public:
    // False when `bytes` is no WAD or its directory or a lump lies outside it.
    bool load(std::string bytes);
    const std::vector<DirectoryEntry>& entries() const override { return directory; }
    bool readLump(size_t index, std::string& data) override;

private:
    std::string bytes;
    std::vector<DirectoryEntry> directory;
};

// A WAD in a host file, read lump by lump (the IWAD a machine names).
class HostWadFile : public WadSource {
public:
    ~HostWadFile() override;
    // False when the file cannot be opened or its header or directory is
    // damaged (a directory outside the file).
    bool open(const std::string& hostPath);
    const std::vector<DirectoryEntry>& entries() const override { return directory; }
    bool readLump(size_t index, std::string& data) override;

private:
    struct File;
    File* file = nullptr;
    int64_t fileSize = 0;
    std::vector<DirectoryEntry> directory;
};

// Reads a directory of `count` entries from `bytes` (16 bytes each).
std::vector<DirectoryEntry> parseDirectory(const std::string& bytes, size_t count);

}  // namespace wadres
