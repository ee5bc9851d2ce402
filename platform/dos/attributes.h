// DOS attributes of a host entry. Only three exist in this view:
// directory; hidden for host names that begin with "." (the Unix way of
// hiding); read-only when the owner's write bit is clear (as DOS
// emulators show it).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

inline uint8_t attributesOf(const std::string& hostName, const struct stat& info) {
    uint8_t attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= attrDirectory;
    if (!hostName.empty() && hostName[0] == '.') attributes |= attrHidden;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= attrReadOnly;
    return attributes;
}

}  // namespace dos
