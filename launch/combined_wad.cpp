#include "launch/combined_wad.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "catalogue/pwad_catalogue.h"
#include "catalogue/wad_file_io.h"
#include "core/front_end_model.h"
#include "core/notices.h"
#include "fileio/basic_file_io.h"
#include "fileio/bulk_copy.h"
#include "launch/map_resources.h"
#include "platform/dos/dos.h"

namespace {

const char* const outputName = "ZORBIN.WAD";

const char* const noMemoryMessage =
    "Not enough memory for ZORB-IN.WAD directory structure.  See system requirements for ZORBIN.";
const char* const cannotCreateMessage = "Can't create file ZORBIN.WAD.  Check that you have enough drive space.";
const char* const writeErrorMessage = "Error writing ZORBIN.WAD.  Check that you have enough drive space.";
const char* const pwadNotListedFormat = "Can't find file %s in pwad list.  Try Refreshing the pwad list.";
const char* const mapNotListedFormat = "Can't find map %s in pwad map list.  Try Refreshing the pwad list.";
const char* const cannotOpenFormat = "Can't open file %s.    Try Refreshing the pwad list.";
const char* const badEntriesFormat = "Error reading map entries in %s.  File may be corrupt.";
const char* const copyErrorFormat = "Error copying map item entries in %s.  File may be corrupt.";

// Room the directory starts with: 6250 entries. It grows when a map has
// more lumps than that (a lump kind may repeat any number of times).
constexpr int32_t initialDirectoryBytes = 100000;
constexpr int32_t entryBytes = WadFileIO::entrySize;
constexpr int32_t headerBytes = WadFileIO::headerSize;

void warn(const char* text) { notices().warn(text); }

void warnAbout(const char* format, const char* name) {
    notices().warn(noticeText(format, name));
}

void putInt32(unsigned char* at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<unsigned char>(bits);
    at[1] = static_cast<unsigned char>(bits >> 8);
    at[2] = static_cast<unsigned char>(bits >> 16);
    at[3] = static_cast<unsigned char>(bits >> 24);
}

// The output directory in memory, in file form, written once at the end.
class OutputDirectory {
public:
    // False when the starting room cannot be had.
    bool reserve() { return grow(initialDirectoryBytes); }

    // Appends an entry; false when the directory cannot grow to hold it.
    bool append(const char* name, int32_t offset, int32_t size) {
        if (used + entryBytes > capacity) {
            if (capacity > INT32_MAX / 2 || !grow(capacity * 2)) return false;
        }
        unsigned char* entry = bytes.get() + used;
        putInt32(entry, offset);
        putInt32(entry + 4, size);
        // Eight characters fill the field without a terminator.
        std::memset(entry + 8, 0, 8);
        std::memcpy(entry + 8, name, strnlen(name, 8));
        used += entryBytes;
        return true;
    }

    int32_t entryCount() const { return used / entryBytes; }
    int32_t byteCount() const { return used; }
    const unsigned char* data() const { return bytes.get(); }

private:
    bool grow(int32_t newCapacity) {
        std::unique_ptr<unsigned char[]> larger(new (std::nothrow) unsigned char[size_t(newCapacity)]);
        if (!larger) return false;
        if (used > 0) std::memcpy(larger.get(), bytes.get(), size_t(used));
        bytes = std::move(larger);
        capacity = newCapacity;
        return true;
    }

    std::unique_ptr<unsigned char[]> bytes;
    int32_t capacity = 0;
    int32_t used = 0;
};

// Writes the 12-byte header; false on a short write.
bool writeHeader(BasicFileIO& output, int32_t entries, int32_t directoryOffset) {
    unsigned char header[headerBytes];
    std::memcpy(header, "PWAD", 4);
    putInt32(header + 4, entries);
    putInt32(header + 8, directoryOffset);
    return output.write(header, headerBytes) == headerBytes;
}

// One build: the source reader, the output and the directory.
class CombinedWadBuilder {
public:
    CombinedWadBuilder(const FrontEndModel& model, CatalogueView& progress)
        : model(model),
          progress(progress),
          source("PWAD"),
          resources(model.choices().DoomMode,
                    model.settings.programs.game[model.choices().DoomMode == modeDoom2 ? 1 : 0].Dir) {
        source.collectLumps = 1;
    }

    bool build() {
        if (!directory.reserve()) {
            warn(noMemoryMessage);
            return false;
        }
        if (!output.open(outputName, BasicFileIO::modeCreate)) {
            warn(cannotCreateMessage);
            return false;
        }
        if (!writeHeader(output, 0, 0)) {
            warn(writeErrorMessage);
            return false;
        }
        outputPosition = headerBytes;
        const GameChoices& choices = model.choices();
        const int16_t slots = model.mapCount();
        for (int16_t slot = 0; slot < slots && slot < replacementCount; ++slot) {
            const MapReplacement choice = model.maps.at(slot);
            if (!choice.replaced()) continue;
            const std::string marker = combinedMarkerName(choices.DoomMode, choices.Episode, slot);
            if (!copyMap(choice, marker.c_str())) return false;
        }
        return finish();
    }

private:
    // Steps of one replaced slot: the PWAD's file and the map, then the
    // map's lumps. A slot whose PWAD or map is no longer in the catalogue
    // (it was reloaded since the choice) is named by its row's number.
    bool copyMap(const MapReplacement& choice, const char* marker) {
        char unknown[16];
        if (choice.pwad == nullptr) {
            std::snprintf(unknown, sizeof unknown, "#%d", choice.rows.pwadRow + 1);
            warnAbout(pwadNotListedFormat, unknown);
            return false;
        }
        if (choice.map == nullptr) {
            std::snprintf(unknown, sizeof unknown, "#%d", choice.rows.mapRow + 1);
            warnAbout(mapNotListedFormat, unknown);
            return false;
        }
        const std::string path = pwadFullPath(*choice.pwad);
        const char* mapName = choice.map->name;
        progress.setPwadDetail(mapName, CatalogueView::dirLine);

        if (!source.openWad(path.c_str(), BasicFileIO::modeReadOnly, BasicFileIO::permReadWrite)) {
            warnAbout(cannotOpenFormat, path.c_str());
            return false;
        }
        std::string faultPath;
        if (!resources.addMap(source, path, mapName, marker, faultPath)) {
            warnAbout(copyErrorFormat, faultPath.c_str());
            source.freeMaps();
            source.close();
            return false;
        }
        const bool copied = copyLumps(mapName, marker, path.c_str());
        source.freeMaps();
        source.close();
        return copied;
    }

    bool copyLumps(const char* mapName, const char* marker, const char* path) {
        const WadMap* map = source.scanMaps(model.choices().DoomMode);
        while (map != nullptr && std::strcmp(map->name, mapName) != 0) map = map->next;
        if (map == nullptr || map->lumps == nullptr) {
            warnAbout(badEntriesFormat, path);
            return false;
        }
        if (!appendEntry(marker, 0)) return false;
        // Where the source stands: a lump that starts there needs no seek.
        int32_t sourcePosition = -1;
        for (const WadLump* lump = map->lumps; lump != nullptr; lump = lump->next) {
            // A negative position or size, or a lump ending past 2 GB, comes
            // from a damaged directory: nothing sensible can be copied.
            if (lump->size < 0 || lump->filePosition < 0 || lump->size > INT32_MAX - lump->filePosition) {
                warnAbout(copyErrorFormat, path);
                return false;
            }
            // Offsets in the directory are 32-bit: the data must end below 2 GB.
            if (lump->size > INT32_MAX - outputPosition) {
                warn(writeErrorMessage);
                return false;
            }
            const char* name = wadLumpNames[lump->kind];
            if (!appendEntry(name, lump->size)) return false;
            progress.setPwadDetail(name, CatalogueView::infoLine);
            if (resources.rewrites(path, lump->kind)) {
                if (!copyRewritten(*lump, path)) return false;
                sourcePosition = -1;
                continue;
            }
            if (lump->filePosition != sourcePosition &&
                source.seek(lump->filePosition, BasicFileIO::seekStart) != lump->filePosition) {
                warnAbout(copyErrorFormat, path);
                return false;
            }
            if (copier.copy(source, output, lump->size) < lump->size) {
                warnAbout(copyErrorFormat, path);
                return false;
            }
            outputPosition += lump->size;
            sourcePosition = lump->filePosition + lump->size;
        }
        return true;
    }

    // A map lump whose texture or flat names are renamed: read whole,
    // rewritten, written.
    bool copyRewritten(const WadLump& lump, const char* path) {
        std::string data(size_t(lump.size), '\0');
        uint32_t got = 0;
        if (source.seek(lump.filePosition, BasicFileIO::seekStart) != lump.filePosition ||
            dos::read(source.handle, data.data(), uint32_t(lump.size), got) != 0 || got != uint32_t(lump.size)) {
            warnAbout(copyErrorFormat, path);
            return false;
        }
        resources.rewrite(path, lump.kind, data);
        if (!writeBlock(data)) {
            warnAbout(copyErrorFormat, path);
            return false;
        }
        outputPosition += lump.size;
        return true;
    }

    // Writes bytes held in memory at the output's position in one host
    // write; false when it took fewer (a full disk).
    bool writeBlock(std::string_view data) {
        uint32_t done = 0;
        return data.empty() ||
               (dos::write(output.handle, data.data(), uint32_t(data.size()), done) == 0 && done == data.size());
    }

    // The textures, patches, music and flats the maps need, after the maps:
    // their entries, then their bytes in one write.
    bool appendResources() {
        const std::vector<wadres::OutputLump> lumps = resources.lumps();
        if (lumps.empty()) return true;
        size_t total = 0;
        for (const wadres::OutputLump& lump : lumps) total += lump.data.size();
        if (total > size_t(INT32_MAX - outputPosition)) {
            warn(writeErrorMessage);
            return false;
        }
        std::string block;
        block.reserve(total);
        for (const wadres::OutputLump& lump : lumps) {
            if (!directory.append(lump.name.c_str(), outputPosition + int32_t(block.size()), int32_t(lump.data.size()))) {
                warn(noMemoryMessage);
                return false;
            }
            progress.setPwadDetail(lump.name.c_str(), CatalogueView::infoLine);
            block += lump.data;
        }
        if (!writeBlock(block)) {
            warn(writeErrorMessage);
            return false;
        }
        outputPosition += int32_t(total);
        return true;
    }

    // An entry at the output's current position.
    bool appendEntry(const char* name, int32_t size) {
        if (!directory.append(name, outputPosition, size)) {
            warn(noMemoryMessage);
            return false;
        }
        return true;
    }

    // The directory after the data, then the final header at the start.
    bool finish() {
        if (!appendResources()) return false;
        const int32_t directoryOffset = outputPosition;
        const bool written = output.writeHuge(directory.data(), directory.byteCount()) == directory.byteCount() &&
                             output.seek(0, BasicFileIO::seekStart) == 0 &&
                             writeHeader(output, directory.entryCount(), directoryOffset);
        if (!written) {
            warn(writeErrorMessage);
            return false;
        }
        output.close();
        return true;
    }

    const FrontEndModel& model;
    CatalogueView& progress;
    WadFileIO source;
    BasicFileIO output;
    BulkCopy copier;  // one buffer for every lump of the build
    OutputDirectory directory;
    MapResources resources;
    // The output's position: every byte written so far was counted.
    int32_t outputPosition = 0;
};

}  // namespace

std::string combinedMarkerName(int16_t doomMode, int16_t episode, int16_t slot) {
    char name[16];
    if (doomMode == modeDoom2)
        std::snprintf(name, sizeof name, "MAP%02d", slot + 1);
    else
        std::snprintf(name, sizeof name, "E%dM%d", episode + 1, slot + 1);
    return name;
}

int16_t buildCombinedWad(const FrontEndModel& model, CatalogueView& progress) {
    CombinedWadBuilder builder(model, progress);
    return builder.build() ? 1 : 0;
}

int16_t buildCombinedWad(CatalogueView& progress) { return buildCombinedWad(frontEnd(), progress); }
