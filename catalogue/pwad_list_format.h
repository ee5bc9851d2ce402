// PWAD.LST, the catalogue file: text lines ending in CR LF, in three kinds.
//
//   C:\DOOM\WADS                     directory line: the directory as the
//                                    walk reports it ("D:" for a root);
//                                    recognised by its second character ":"
//   MYMAPS 123456 05-Jan-95  3:04pm  PWAD line: name without ".WAD" (at most
//                                    8 characters), file size, date, time
//   >E1M1 45678                      map line: ">", map name (at most 6
//                                    characters), total size of its lumps
//
// A directory line comes before the first PWAD kept from that directory;
// each PWAD line is followed by its map lines. Words are separated by one
// or more blanks. Dates and times are the texts of dos_date_text.h.
#pragma once

#include <cstdint>
#include <string>

constexpr int pwadNameMax = 8;  // characters of a PWAD name
constexpr int mapNameMax = 6;   // characters of a map name in the list
// Longest line the reader takes, line feed excluded; no line we write comes
// near it (a DOS directory path has at most 79 characters).
constexpr int listLineMax = 79;

enum ListLineKind { lineDirectory, lineMap, linePwad };

// The kind of a list line, by its first two characters.
ListLineKind classifyListLine(const char* line);

// Append one line, CR LF included, to `out`.
void appendDirectoryLine(std::string& out, const char* directory);
void appendPwadLine(std::string& out, const char* name, uint32_t fileSize, uint16_t date,
                    uint16_t time);
void appendMapLine(std::string& out, const char* mapName, int32_t mapSize);

struct PwadLine {
    char name[pwadNameMax + 1] = {};
    uint32_t fileSize = 0;
    uint16_t fileDate = 0;  // DOS packed date
    uint16_t fileTime = 0;  // DOS packed time
};
struct MapLine {
    char name[mapNameMax + 1] = {};
    int32_t mapSize = 0;
};

// Read a PWAD line or a map line (without its line end). False when the
// line is malformed: a word missing or one too many, a name too long or
// empty, a size that is not a 32-bit decimal number, a date or time not of
// the shape formatDosDate and formatDosTime write.
bool parsePwadLine(const char* line, PwadLine& out);
bool parseMapLine(const char* line, MapLine& out);
