/*
 * Reads WAD directories and lumps from memory or from a host file, and answers questions about the
 * entries. Both sources work alike: load or open checks the 12-byte header and hands the directory
 * bytes to parseDirectory, and readLump then checks the range of the one lump asked for.
 * HostWadFile keeps its stream open between calls, so reads share one stream position and each one
 * seeks first.
 */
#include "wadres/wad_source.h"

#include <fstream>

#include "wadres/lump_name.h"
#include "wadres/wad_bytes.h"

namespace wadres {

namespace {

// The length is compared first, as the subtraction would wrap for a text shorter than the tail.
bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

LastIndex lastIndexOf(const std::vector<DirectoryEntry>& entries) {
    LastIndex index;
    index.reserve(entries.size());
    // A later entry overwrites an earlier one of the same name, so the last index stays.
    for (size_t i = 0; i < entries.size(); ++i) index[entries[i].name] = i;
    return index;
}

long findLast(const LastIndex& index, const std::string& name) {
    const auto found = index.find(name);
    return found == index.end() ? -1 : long(found->second);
}

// A single flag is kept, not a depth, so F_END also closes a range opened by FF_START. Inner
// markers such as F1_START leave the flag alone, and lumps after them still count.
std::vector<bool> flatEntries(const std::vector<DirectoryEntry>& entries) {
    std::vector<bool> flats(entries.size(), false);
    bool inside = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        if (name == "F_START" || name == "FF_START") {
            inside = true;
        } else if (name == "F_END" || name == "FF_END") {
            inside = false;
        } else if (inside && entries[i].size > 0 && !endsWith(name, "_START") && !endsWith(name, "_END")) {
            flats[i] = true;
        }
    }
    return flats;
}

std::vector<DirectoryEntry> parseDirectory(const std::string& bytes, size_t count) {
    std::vector<DirectoryEntry> directory;
    directory.reserve(count);
    // Stops at the last whole entry: 40 bytes give two entries, whatever the count.
    for (size_t i = 0; i < count && (i + 1) * 16 <= bytes.size(); ++i) {
        DirectoryEntry entry;
        entry.position = getInt32(bytes, i * 16);
        entry.size = getInt32(bytes, i * 16 + 4);
        entry.name = lumpName(bytes.data() + i * 16 + 8);
        directory.push_back(std::move(entry));
    }
    return directory;
}

bool MemoryWad::load(std::string data) {
    bytes = std::move(data);
    directory.clear();
    if (bytes.size() < 12) return false;
    const int32_t count = getInt32(bytes, 4);
    const int32_t offset = getInt32(bytes, 8);
    // Dividing the space left by 16 avoids a product that could overflow. The offset is compared
    // first so that the subtraction cannot wrap.
    if (count < 0 || offset < 0 || size_t(offset) > bytes.size() || (bytes.size() - size_t(offset)) / 16 < size_t(count))
        return false;
    directory = parseDirectory(bytes.substr(size_t(offset), size_t(count) * 16), size_t(count));
    return true;
}

bool MemoryWad::readLump(size_t index, std::string& data) {
    if (index >= directory.size()) return false;
    const DirectoryEntry& entry = directory[index];
    if (entry.position < 0 || entry.size < 0 || size_t(entry.position) > bytes.size() ||
        bytes.size() - size_t(entry.position) < size_t(entry.size))
        return false;
    data.assign(bytes, size_t(entry.position), size_t(entry.size));
    return true;
}

struct HostWadFile::File {
    std::ifstream stream;
};

HostWadFile::~HostWadFile() { delete file; }

bool HostWadFile::open(const std::string& hostPath) {
    // A reopened object drops its old stream and directory first. After a failed open the
    // directory is empty, so readLump refuses every index.
    delete file;
    file = new File;
    directory.clear();
    file->stream.open(hostPath, std::ios::binary);
    if (!file->stream) return false;
    file->stream.seekg(0, std::ios::end);
    fileSize = int64_t(file->stream.tellg());
    std::string header(12, '\0');
    file->stream.seekg(0);
    if (fileSize < 12 || !file->stream.read(header.data(), 12)) return false;
    const int32_t count = getInt32(header, 4);
    const int32_t offset = getInt32(header, 8);
    // Far more lumps than any WAD holds: a damaged header.
    if (count < 0 || count > (1 << 20) || offset < 0 || offset > fileSize || (fileSize - offset) / 16 < count)
        return false;
    std::string bytes(size_t(count) * 16, '\0');
    file->stream.seekg(offset);
    if (!file->stream.read(bytes.data(), std::streamsize(bytes.size()))) return false;
    directory = parseDirectory(bytes, size_t(count));
    return true;
}

bool HostWadFile::readLump(size_t index, std::string& data) {
    if (file == nullptr || index >= directory.size()) return false;
    const DirectoryEntry& entry = directory[index];
    // fileSize is 64 bits wide, so the comparisons and the subtraction cannot overflow.
    if (entry.position < 0 || entry.size < 0 || entry.position > fileSize || fileSize - entry.position < entry.size)
        return false;
    data.assign(size_t(entry.size), '\0');
    // An earlier read that came up short leaves the stream in a failed state, in which the seek
    // and the read would fail too.
    file->stream.clear();
    file->stream.seekg(entry.position);
    return bool(file->stream.read(data.data(), entry.size));
}

}  // namespace wadres
