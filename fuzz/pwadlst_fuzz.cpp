// Fuzz target: the catalogue file PWAD.LST, its date and time texts.
//
// The input is the list itself. After loadCatalogue the catalogue is
// written out again with the list's own line writers and loaded a second
// time: both loads must give the same catalogue. Every line of the input is
// also read as a date and a time text, and the first four bytes give a date
// word and a time word whose texts must read back to them.
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/dos_date_text.h"
#include "catalogue/pwad_catalogue.h"
#include "catalogue/pwad_list_format.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

struct MapCopy {
    std::string name;
    int32_t size;
    bool operator==(const MapCopy&) const = default;
};
struct PwadCopy {
    std::string directory;
    std::string name;
    uint32_t size;
    uint16_t date;
    uint16_t time;
    std::vector<MapCopy> maps;
    bool operator==(const PwadCopy&) const = default;
};

// The catalogue as plain values, checked on the way.
std::vector<PwadCopy> copyCatalogue() {
    std::vector<PwadCopy> copies;
    check(pwadCount >= 0 && pwadCount <= pwadLimit, "PWAD count out of range");
    check(pwadDirCount == int16_t(pwadDirs.size()), "directory count differs from the directories");
    for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) {
        check(std::memchr(entry->name, '\0', sizeof entry->name) != nullptr, "PWAD name not terminated");
        check(entry->name[0] != '\0', "PWAD with an empty name");
        check(entry->dirIndex >= 0 && entry->dirIndex < pwadDirCount, "PWAD of no directory");
        check(findPwad(entry->name) == entry, "findPwad does not find its own entry");
        check(findPwadNamed(entry->name) != nullptr, "findPwadNamed does not find a listed name");
        check(!pwadFullPath(*entry).empty(), "empty full path");
        PwadCopy copy{pwadDirectory(*entry), entry->name, entry->fileSize, entry->fileDate, entry->fileTime, {}};
        for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next) {
            check(std::memchr(map->name, '\0', sizeof map->name) != nullptr, "map name not terminated");
            if (map->name[0] != '\0') check(findMap(entry->name, map->name) != nullptr, "findMap misses a map");
            copy.maps.push_back({map->name, map->mapSize});
        }
        copies.push_back(copy);
    }
    check(copies.size() == size_t(pwadCount), "PWAD count differs from the list");
    return copies;
}

std::string describe(const std::vector<PwadCopy>& list, size_t index) {
    if (index >= list.size()) return "(none)";
    const PwadCopy& p = list[index];
    std::string text = "'" + p.directory + "' '" + p.name + "' " + std::to_string(p.size) + " " +
                       std::to_string(p.date) + " " + std::to_string(p.time);
    for (const MapCopy& map : p.maps) text += " >'" + map.name + "' " + std::to_string(map.size);
    return text;
}

std::string firstDifference(const std::vector<PwadCopy>& a, const std::vector<PwadCopy>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || !(a[i] == b[i]))
            return " entry " + std::to_string(i) + ": " + describe(a, i) + " / " + describe(b, i);
    return "";
}

// The catalogue as the list writers write it. `faithful` is cleared when a
// PWAD line written would read as another kind of line: a name read from a
// line with leading blanks may have ":" second, which no DOS file name has.
std::string writeCatalogue(bool& faithful) {
    faithful = true;
    std::string text;
    for (int16_t dir = 0; dir < pwadDirCount; ++dir) {
        appendDirectoryLine(text, pwadDirs[size_t(dir)].c_str());
        for (PwadEntry* entry = pwadCatalogue; entry != nullptr; entry = entry->next) {
            if (entry->dirIndex != dir) continue;
            std::string line;
            appendPwadLine(line, entry->name, entry->fileSize, entry->fileDate, entry->fileTime);
            if (classifyListLine(line.c_str()) != linePwad) faithful = false;
            text += line;
            for (PwadMapEntry* map = entry->maps; map != nullptr; map = map->next)
                appendMapLine(text, map->name, map->mapSize);
        }
    }
    return text;
}

bool validDate(uint16_t date) {
    unsigned day = date & 31, month = (date >> 5) & 15;
    return day >= 1 && month >= 1 && month <= 12;
}
bool validTime(uint16_t time) { return (time >> 11) <= 23 && ((time >> 5) & 63) <= 59; }

void checkDateWords(uint16_t date, uint16_t time) {
    char text[dosDateTextSize];
    char again[dosDateTextSize];
    formatDosDate(date, text);
    check(std::memchr(text, '\0', sizeof text) != nullptr, "date text not terminated");
    if (validDate(date)) {
        uint16_t parsed = parseDosDate(text);
        check(parsed == date, "date text does not read back: " + std::string(text));
        check(std::strcmp(formatDosDate(parsed, again), text) == 0, "date text changes on a round trip");
    }
    char timeText[dosTimeTextSize];
    formatDosTime(time, timeText);
    check(std::memchr(timeText, '\0', sizeof timeText) != nullptr, "time text not terminated");
    if (validTime(time))
        check(parseDosTime(timeText) == (time & ~31u), "time text does not read back: " + std::string(timeText));
}

void checkTexts(const std::string& input) {
    for (const std::string& line : splitFields(input, '\n', 64)) {
        std::string text = line.substr(0, line.find('\0'));
        uint16_t date = parseDosDate(text.c_str());
        check(validDate(date), "parseDosDate gave an invalid date");
        uint16_t time = parseDosTime(text.c_str());
        check(validTime(time), "parseDosTime gave an invalid time");
        checkDateWords(date, time);
        PwadLine pwad;
        parsePwadLine(text.c_str(), pwad);
        MapLine map;
        parseMapLine(text.c_str(), map);
    }
}

}  // namespace

int pwadlstTarget(const uint8_t* data, size_t size) {
    if (!machineReady()) return 0;
    std::string input = asText(data, size);
    if (size >= 4) checkDateWords(uint16_t(data[0] | data[1] << 8), uint16_t(data[2] | data[3] << 8));
    checkTexts(input);

    if (!writeHostFile("PWAD.LST", input)) return 0;
    loadCatalogue(nullptr);
    std::vector<PwadCopy> first = copyCatalogue();
    bool faithful = true;
    if (!writeHostFile("PWAD.LST", writeCatalogue(faithful))) return 0;
    loadCatalogue(nullptr);
    std::vector<PwadCopy> second = copyCatalogue();
    check(!faithful || first == second, "the catalogue written out does not load back the same:" + firstDifference(first, second));
    freeCatalogue();
    check(pwadCatalogue == nullptr && pwadCount == 0, "freeCatalogue left entries");
    return 0;
}

}  // namespace fuzz

#ifndef ZORBIN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::pwadlstTarget(data, size); }
#endif
