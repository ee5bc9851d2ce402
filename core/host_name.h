// The name a PWAD has on the host, for the detail line: players know their
// files by the long names they downloaded them under, not by 8.3 aliases.
#pragma once

#include <string>

struct PwadEntry;

// The host file name of `pwad` ("Hell on Earth Remix v1.3.wad") when it is
// more than its DOS name in another letter case; "" when the names agree or
// the file cannot be found.
std::string hostLongName(const PwadEntry& pwad);
