// The records of find first / find next, shared by the finds of one
// directory and the directory walk of whole-drive scans.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

struct FindData::Snapshot {
    struct Record {
        uint8_t attrib;
        uint16_t time;
        uint16_t date;
        uint32_t size;
        std::string name;
    };
    std::vector<Record> records;
};

using FindRecord = FindData::Snapshot::Record;

// Hidden, system and directory entries come only when asked for.
inline bool passesMask(uint8_t attributes, uint8_t mask) {
    uint8_t filtering = attributes & (attrHidden | attrSystem | attrDirectory);
    return (filtering & ~mask) == 0;
}

inline bool hasAll(uint8_t attributes, uint8_t required) { return (attributes & required) == required; }

// The record of an entry whose host status is `info`.
FindRecord makeFindRecord(const std::string& hostName, const std::string& shortName, const struct stat& info);

// Puts `record` into the fields of `data` (the snapshot is left alone).
void fillFindData(const FindRecord& record, FindData& data);

}  // namespace dos
