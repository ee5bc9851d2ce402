// Whether Windows runs beneath us: the driver refuses to start then when
// WinCheck is set, since a DOS program loader under Windows cannot keep the
// main program and the game apart in memory.
#pragma once

// True when Windows is running (real, standard or enhanced mode).
bool windowsRunning();
