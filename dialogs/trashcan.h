// The trashcan: Trash Pwad moves the selected PWAD into the directory TRASH
// below the program's directory instead of deleting it outright.
//
// A trash file (.DTF) is a 283-byte header followed by the PWAD's bytes,
// unchanged. The header, little-endian, every byte not written zero:
//   0   11  magic "ZORBINTRASH", no terminator
//   11  256 the directory the PWAD was in, NUL-terminated, rest zero
//   267 12  the PWAD's file name ("NAME.WAD"), zero-padded; 12 characters
//           fill the field without a terminator
//   279 2   the PWAD's file time, DOS packing
//   281 2   the PWAD's file date, packed as BasicFileIO::getTimeStamp gives it
//
// Trash file names are "YYMMDDCC.DTF": the year less 1990, the month and
// the day of today, then a counter in two upper-case hexadecimal digits
// (00 to FE; the first name not yet used wins).
//
// A PWAD is never lost: the trash file is written under a working name
// (trashWorkName), synced to the disk, closed and given its .DTF name before
// the PWAD is deleted, so that a crash at any moment leaves either the PWAD
// in its directory or a complete trash file, and never a cut .DTF.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/dos/dos.h"

struct FrontEndModel;

inline constexpr int trashHeaderSize = 283;
// A trash file name with its terminator: 8.3 form, 12 characters.
inline constexpr int trashNameSize = 13;
// Counters of one day: 00 to FE (FF is never used).
inline constexpr int trashNamesPerDay = 255;
// The trash file while it is being written, in the trashcan; a leftover of
// a crash is overwritten by the next move.
inline constexpr const char* trashWorkName = "MOVING.$$$";

inline constexpr char trashMagic[11] = {'Z', 'O', 'R', 'B', 'I', 'N', 'T', 'R', 'A', 'S', 'H'};

#pragma pack(push, 1)
struct TrashFileHeader {
    char magic[11];
    char directory[256];
    char fileName[12];
    uint16_t fileTime;
    uint16_t fileDate;
};
#pragma pack(pop)

// The header is written as it lies in memory: the layout must be exact and
// the words little-endian.
static_assert(sizeof(TrashFileHeader) == trashHeaderSize);
static_assert(offsetof(TrashFileHeader, magic) == 0);
static_assert(offsetof(TrashFileHeader, directory) == 11);
static_assert(offsetof(TrashFileHeader, fileName) == 267);
static_assert(offsetof(TrashFileHeader, fileTime) == 279);
static_assert(offsetof(TrashFileHeader, fileDate) == 281);
static_assert(std::endian::native == std::endian::little);

// The points of moveToTrash a test may stop the process at, in their order.
enum class TrashStep {
    trashFileCreated,  // the trash file exists, empty, under its working name
    headerWritten,     // the header is in the trash file
    chunkCopied,       // one chunk of the PWAD more is in the trash file
    trashFileSynced,   // the trash file is complete and on the disk
    filesClosed,       // both files closed, the trash file not yet renamed
    pwadDeleted,       // the PWAD is gone; the trash file holds it
};

class TrashCan {
public:
    // `trashDirectory` is the trashcan's DOS path ("C:\ZORBIN\TRASH"); the
    // text must outlive the object.
    explicit TrashCan(const char* trashDirectory) : directory(trashDirectory) {}

    // Moves the file `fileName` of DOS directory `pwadDirectory` into the
    // trashcan. True when the PWAD now lives in a trash file and no longer
    // in its directory. False otherwise, after an error box (or a Cancel at
    // the question whether to create the trashcan); the PWAD is then where
    // it was and no trash file of this call remains.
    bool moveToTrash(const char* pwadDirectory, const char* fileName);

    // Fills `name` (trashNameSize bytes) with the first trash file name of
    // today that does not exist in the trashcan. False when all 255 names
    // of today are taken (`name` then holds nothing useful).
    bool nextTrashFileName(char* name);

    const char* directory;

    // Seams for tests: the clock that gives today's date (DOS's by default),
    // and a function called at each TrashStep (none by default).
    void (*readDate)(int& year, int& month, int& day, int& weekday) = dos::getDate;
    void (*stepHook)(TrashStep step) = nullptr;
};

// The trash file name of counter `counter` (0..254) on the given date, into
// `name` (trashNameSize bytes). The year part is the year less 1990 taken
// modulo 100, so that it keeps two digits whatever the clock says (2090
// gives 00, 1989 gives 99).
void formatTrashFileName(char* name, int year, int month, int day, int counter);

// The Trash Pwad command: moves the model's selected PWAD into the
// trashcan "%s\TRASH" below the model's programDir. An empty list or a PWAD
// the catalogue does not know is refused with an error box. The catalogue,
// PWAD.LST and the lists stay as they are until the next rescan.
void trashSelectedPwad(const FrontEndModel& model);
