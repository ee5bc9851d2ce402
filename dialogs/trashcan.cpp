// TrashCan: moving one PWAD into a trash file, and naming trash files.
// The layout of a trash file is described in trashcan.h.
#include "dialogs/trashcan.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "core/notices.h"
#include "fileio/basic_file_io.h"

namespace {


// "%s\%s": a directory and a name below it.
std::string joinPath(const char* directory, const char* name) {
    std::string path = directory;
    path += '\\';
    path += name;
    return path;
}

bool isDirectory(const char* path) {
    uint8_t attributes = 0;
    return dos::getAttributes(path, attributes) == dos::errNone && (attributes & dos::attrDirectory) != 0;
}

// Any entry of that name counts as taken, hidden and read-only ones too:
// creating the trash file truncates whatever has its name.
bool nameTaken(const std::string& path) {
    uint8_t attributes = 0;
    return dos::getAttributes(path, attributes) == dos::errNone;
}

// Free bytes on the drive that holds `path`. False when DOS cannot say.
bool freeSpaceOf(const char* path, uint32_t& bytes) {
    std::string absolute;
    if (dos::fullPath(path, absolute) != dos::errNone || absolute.size() < 2 || absolute[1] != ':') return false;
    return dos::freeSpace(absolute[0] - 'A', bytes) == dos::errNone;
}

void putTwoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

void putHexByte(char* out, int value) {
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[(value >> 4) & 0x0F];
    out[1] = digits[value & 0x0F];
}

// Copies `text` into a zero-filled field, cut to `limit` characters; the
// rest of the field keeps its zeros.
void copyField(char* field, size_t limit, const char* text) { std::memcpy(field, text, strnlen(text, limit)); }

TrashFileHeader makeHeader(const char* pwadDirectory, const char* fileName, uint16_t time, uint16_t date) {
    TrashFileHeader header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.magic, trashMagic, sizeof header.magic);
    copyField(header.directory, sizeof header.directory - 1, pwadDirectory);
    copyField(header.fileName, sizeof header.fileName, fileName);
    header.fileTime = time;
    header.fileDate = date;
    return header;
}

}  // namespace

void formatTrashFileName(char* name, int year, int month, int day, int counter) {
    // Two digits each, whatever the clock says: a wrong date must not make
    // the name overrun its 13 bytes.
    const int yearPart = ((year - 1990) % 100 + 100) % 100;
    putTwoDigits(name, yearPart);
    putTwoDigits(name + 2, std::clamp(month, 0, 99));
    putTwoDigits(name + 4, std::clamp(day, 0, 99));
    putHexByte(name + 6, counter);
    std::memcpy(name + 8, ".DTF", 5);
}

bool TrashCan::nextTrashFileName(char* name) {
    int year = 0, month = 0, day = 0, weekday = 0;
    readDate(year, month, day, weekday);
    for (int counter = 0; counter < trashNamesPerDay; ++counter) {
        formatTrashFileName(name, year, month, day, counter);
        if (!nameTaken(joinPath(directory, name))) return true;
    }
    return false;
}

bool TrashCan::moveToTrash(const char* pwadDirectory, const char* fileName) {
    auto reached = [this](TrashStep step) {
        if (stepHook != nullptr) stepHook(step);
    };

    if (!isDirectory(directory)) {
        if (!notices().ask(Notices::Kind::error, "Could not find Zorbins trashcan directory.  Create it?")) return false;
        if (dos::makeDirectory(directory) != dos::errNone) {
            notices().error("Unable to create trashcan directory.");
            return false;
        }
    }

    const std::string pwadPath = joinPath(pwadDirectory, fileName);
    if (!fileExists(pwadPath.c_str())) {
        notices().error(noticeText("Could not find file [%s].  Refresh your pwad list.", pwadPath.c_str()));
        return false;
    }

    // Read and write: a read-only PWAD could not be deleted afterwards, so
    // it is refused before anything is written.
    BasicFileIO pwad;
    if (!pwad.open(pwadPath.c_str(), BasicFileIO::modeReadWrite)) {
        notices().error("Could not open requested pwad file.  Refresh your pwad list.");
        return false;
    }

    // The space that counts is where the trash file goes, which may be
    // another drive than the PWAD's or the current one.
    uint32_t freeBytes = 0;
    if (!freeSpaceOf(directory, freeBytes)) {
        notices().error("Unable to determine free space on current drive.");
        pwad.close();
        return false;
    }
    const int32_t length = pwad.seek(0, BasicFileIO::seekEnd);
    if (length < 0 || static_cast<uint32_t>(length) > freeBytes) {
        notices().error(
            "The drive that contains the trashcan does not contain enough free space to recieve the pwad file.");
        pwad.close();
        return false;
    }

    uint16_t time = 0, date = 0;
    pwad.getTimeStamp(time, date);
    const TrashFileHeader header = makeHeader(pwadDirectory, fileName, time, date);

    char trashName[trashNameSize] = {};
    if (!nextTrashFileName(trashName)) {
        notices().error("Trashcan is full!  Try again tomorrow...");
        pwad.close();
        return false;
    }

    // The bytes go to a working file that takes the trash file's name only
    // once it is complete: a crash never leaves a cut .DTF in the trashcan.
    const std::string trashPath = joinPath(directory, trashName);
    const std::string workPath = joinPath(directory, trashWorkName);
    BasicFileIO trash;
    if (!trash.open(workPath.c_str(), BasicFileIO::modeCreate, BasicFileIO::permReadWrite)) {
        notices().error("Error creating trashcan file.  Make sure you are not running Zorbin from a CD.");
        pwad.close();
        return false;
    }
    reached(TrashStep::trashFileCreated);

    auto abandon = [&](const char* message) {
        notices().error(message);
        pwad.close();
        trash.close();
        dos::remove(workPath);
        return false;
    };

    if (trash.write(&header, sizeof header) != static_cast<int16_t>(sizeof header))
        return abandon("Undetermined error writing trashcan file.");
    reached(TrashStep::headerWritten);

    // Chunk by chunk, from the PWAD's start to its length.
    int32_t copied = 0;
    while (copied < length) {
        const int32_t chunk = std::min(length - copied, BasicFileIO::hugeChunk);
        const int32_t done = pwad.copyTo(trash, chunk, copied, -1);
        if (done <= 0) break;
        copied += done;
        reached(TrashStep::chunkCopied);
        if (done < chunk) break;
    }
    // The trash file must be on the disk before the PWAD may go: after a
    // crash one of the two must still hold the bytes.
    if (copied <= 0 || copied != length || dos::commit(trash.handle) != dos::errNone)
        return abandon("Error copying pwad to trashcan.  Pwad NOT moved!");
    reached(TrashStep::trashFileSynced);

    pwad.close();
    trash.close();
    reached(TrashStep::filesClosed);
    if (dos::rename(workPath, trashPath) != dos::errNone) {
        notices().error("Undetermined error writing trashcan file.");
        dos::remove(workPath);
        return false;
    }

    if (dos::remove(pwadPath) != dos::errNone) {
        notices().error("Pwad could not be deleted.  File NOT moved!");
        dos::remove(trashPath);
        return false;
    }
    reached(TrashStep::pwadDeleted);
    return true;
}
