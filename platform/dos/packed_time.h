// Conversions between DOS packed time stamps and host time stamps that the
// public header does not need to show.
#pragma once

#include <cstdint>

namespace dos {

// Host time stamp (seconds, local time) of a DOS packed time and date.
// Out-of-range fields are brought into range first.
int64_t unpackHostTime(uint16_t time, uint16_t date);

}  // namespace dos
