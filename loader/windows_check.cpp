#include "loader/windows_check.h"

// The machine is a DOS view on a Linux host: there is no Windows beneath
// it to ask the multiplex interrupt about, so the check never finds one.
bool windowsRunning() { return false; }
