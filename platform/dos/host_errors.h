// Translation of host errno values into DOS error numbers.
#pragma once

namespace dos {

// The DOS error number closest to a host errno value; errAccessDenied for
// values without a better match.
int dosErrorFromErrno(int hostErrno);

}  // namespace dos
