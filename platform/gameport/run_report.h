// What the last game run left for the front end: when a launcher refuses
// to start the game, or the engine ends with an error, the lines the player
// should see are kept in "RUNERROR.TXT" in the machine directory (one line
// a line, LF), so that the front end can show them when it starts again.
// Every launcher start removes the file first: it only ever tells of the
// latest run.
#pragma once

#include <string>
#include <vector>

namespace gameport {

// Host path of the file in the current machine; empty without a machine.
std::string runReportPath();

// Removes the file (no file is no error).
void clearRunFailure();

// Keeps `lines` as the failure of this run. False when the file cannot be
// written (the player still saw the lines on the console).
bool recordRunFailure(const std::vector<std::string>& lines);

// The lines of the last run's failure, and the file removed: empty when the
// last run did not fail or there is no machine.
std::vector<std::string> takeRunFailure();

}  // namespace gameport
