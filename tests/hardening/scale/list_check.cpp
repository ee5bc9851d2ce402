/*
 * Turns the text of a list into records, then checks them in both directions against the files a
 * generated collection expects. Text such as readHostFile returns goes through readListFile into a
 * ListFile, and compareList matches that by full DOS path with the expected files. Lines the
 * parser rejects don't throw: they travel along as problems and become the first differences
 * reported.
 */
#include "tests/hardening/scale/list_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dos/dos.h"

namespace scale {

namespace {

const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "05-Jan-95", "25-Dec-26" (two digits: 1980 to 2079) and "05-Jan-180"
// (the year less 1900, as the years from 2080 on are written).
bool dateOf(const std::string& text, uint16_t& date) {
    // The length check comes first: it keeps both index tests in range and leaves at least two
    // year digits.
    if (text.size() < 9 || text[2] != '-' || text[6] != '-') return false;
    int day = std::atoi(text.substr(0, 2).c_str());
    int month = -1;
    for (int m = 0; m < 12; ++m)
        if (text.compare(3, 3, months[m]) == 0) month = m + 1;
    std::string digits = text.substr(7);
    int year = std::atoi(digits.c_str());
    year += digits.size() == 3 ? 1900 : (year >= 80 ? 1900 : 2000);
    if (month < 0 || day < 1 || day > 31 || year < 1980) return false;
    // DOS packing, year from 1980 in the top 7 bits: "05-Jan-95" gives 15 << 9 | 1 << 5 | 5 =
    // 7717.
    date = static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
    return true;
}

// "3:04pm", "12:30am".
bool timeOf(const std::string& text, uint16_t& time) {
    int hour = 0, minute = 0;
    char suffix[3] = {};
    if (std::sscanf(text.c_str(), "%d:%2d%2s", &hour, &minute, suffix) != 3) return false;
    bool pm = std::strcmp(suffix, "pm") == 0;
    if (!pm && std::strcmp(suffix, "am") != 0) return false;
    if (hour < 1 || hour > 12 || minute > 59) return false;
    // Noon and midnight both read 12, so it becomes 0 before pm adds its 12: "12:30am" packs as
    // 0:30 (960), "3:04pm" as 15:04 (30848). The seconds bits stay 0, as in the expected times.
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
    time = static_cast<uint16_t>(hour << 11 | minute << 5);
    return true;
}

std::string describe(const CollectionFile& file) {
    // Cuts the host path down to what follows the drive directory: "/tmp/c/HUGE/GIANT.WAD" becomes
    // "/HUGE/GIANT.WAD".
    return file.hostPath.substr(file.hostPath.find("/c/") + 2) + (file.note.empty() ? "" : " (" + file.note + ")");
}

}  // namespace

// Context comes from line order: a PWAD belongs to the last directory line, a map to the last
// accepted PWAD. Empty text gives an empty list without problems, but an empty line counts as a
// bad PWAD line.
ListFile readListFile(const std::string& text) {
    ListFile list;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            list.problems.push_back("line without CR LF at the end: " + text.substr(at));
            break;
        }
        std::string line = text.substr(at, end - at);
        at = end + 2;
        list.longestLine = std::max(list.longestLine, line.size());
        if (line.size() >= 2 && line[1] == ':') {
            list.directories.push_back(line);
        } else if (!line.empty() && line[0] == '>') {
            char name[16] = {};
            long size = 0;
            // The empty test must stay first, since back() below needs an entry.
            if (list.pwads.empty() || std::sscanf(line.c_str() + 1, "%15s %ld", name, &size) != 2) {
                list.problems.push_back("bad map line: " + line);
                continue;
            }
            list.pwads.back().maps.push_back({name, static_cast<int32_t>(size)});
        } else {
            char name[16] = {}, date[16] = {}, time[16] = {};
            unsigned long size = 0;
            ListedPwad pwad;
            // Order matters here: date and time are filled only once all four fields have matched.
            if (list.directories.empty() ||
                std::sscanf(line.c_str(), "%15s %lu %15s %15s", name, &size, date, time) != 4 ||
                !dateOf(date, pwad.date) || !timeOf(time, pwad.time)) {
                list.problems.push_back("bad PWAD line: " + line);
                continue;
            }
            pwad.directory = list.directories.back();
            pwad.name = name;
            pwad.size = static_cast<uint32_t>(size);
            list.pwads.push_back(std::move(pwad));
        }
    }
    return list;
}

std::string listedPathOf(const CollectionFile& file) {
    if (!file.dosPath.empty()) return file.dosPath;
    std::string dosPath;
    if (dos::hostToDosPath(file.hostPath, dosPath) != 0) return "";
    return dosPath;
}

std::vector<std::string> compareList(const ListFile& list, const std::vector<const CollectionFile*>& expected,
                                     size_t limit) {
    std::vector<std::string> differences;
    // The limit caps what is kept, not what is checked, so early kinds of difference can crowd out
    // later ones.
    auto note = [&](const std::string& text) {
        if (differences.size() < limit) differences.push_back(text);
    };
    for (const std::string& problem : list.problems) note(problem);

    // Points into list.pwads, which stays unchanged during the call. Being sorted by path, the map
    // also fixes the report order.
    std::map<std::string, const ListedPwad*> listed;
    for (const ListedPwad& pwad : list.pwads) {
        if (!listed.emplace(pwad.fullPath(), &pwad).second) note("listed twice: " + pwad.fullPath());
    }
    std::map<std::string, const CollectionFile*> wanted;
    for (const CollectionFile* file : expected) {
        std::string path = listedPathOf(*file);
        if (path.empty()) {
            note("no DOS path for " + describe(*file));
            continue;
        }
        // Checks the DOS view against the length worked out by the generator: COLLIS~1.WAD in
        // C:\FLAT must give 2 + 5 + 13 = 20. A mismatch is noted, yet the file is still compared.
        if (path.size() != file->dosLength) {
            note("DOS path " + path + " of " + describe(*file) + " is not " + std::to_string(file->dosLength) +
                 " long");
        }
        if (!wanted.emplace(path, file).second) note("two files shown as " + path + ": " + describe(*file));
    }
    for (const auto& [path, file] : wanted) {
        auto found = listed.find(path);
        if (found == listed.end()) {
            note("missing: " + path + " = " + describe(*file));
            continue;
        }
        const ListedPwad& pwad = *found->second;
        if (pwad.size != file->size || pwad.date != file->date || pwad.time != file->time) {
            note("wrong size, date or time for " + path + ": " + std::to_string(pwad.size) + " " +
                 std::to_string(pwad.date) + " " + std::to_string(pwad.time) + ", expected " +
                 std::to_string(file->size) + " " + std::to_string(file->date) + " " + std::to_string(file->time));
        }
        // Equal counts are required first, which keeps the index valid in both vectors. Map order
        // matters too.
        bool sameMaps = pwad.maps.size() == file->maps.size();
        for (size_t m = 0; sameMaps && m < pwad.maps.size(); ++m) {
            sameMaps = pwad.maps[m].name == file->maps[m].name && pwad.maps[m].totalSize == file->maps[m].totalSize;
        }
        if (!sameMaps) {
            std::string text = "wrong maps for " + path + ":";
            for (const ExpectedMap& map : pwad.maps) text += " " + map.name + "/" + std::to_string(map.totalSize);
            text += " expected";
            for (const ExpectedMap& map : file->maps) text += " " + map.name + "/" + std::to_string(map.totalSize);
            note(text);
        }
    }
    for (const auto& [path, pwad] : listed) {
        if (wanted.count(path) == 0) note("listed but must not be: " + path);
    }
    return differences;
}

std::string readHostFile(const std::string& path) {
    // Binary mode keeps each CR LF intact, which readListFile needs to find line ends.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace scale
