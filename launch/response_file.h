// ZORBIN.RSP: the parameters of the game (or of its serial or network
// driver), which reads them from the file named after "@" on its command
// line.
//
// Layout: ASCII text, one parameter per line, every line ended by CR LF,
// nothing before the first line or after the last. The "-warp" and "-skill"
// lines are always there, so the file is never empty. Lines in order:
//   -loadgame, -timer, -turbo, -devparm    the additional game settings
//   -warp, -skill, -deathmatch/-altdeath, the monster switches
//   -file                                  ZORBIN.WAD or the selected PWAD
//   the run kind's lines                   nodes/port, com/irq/port/dial/
//                                          answer/baud, the demo lines
//
// The text is collected in 500 bytes and written with one write. A text
// that does not fit, a file that cannot be created and a short write all
// fail the run: the game never starts with a cut parameter file.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"

struct FrontEndModel;

// The response file, by bare name (the current directory, programDir).
inline constexpr const char* responseFileName = "ZORBIN.RSP";
inline constexpr int responseBufferSize = 500;

// The warning shown when the response file cannot be written whole.
extern const char* const responseFileError;

// A response text under construction: at most responseBufferSize bytes,
// terminator included. A line that does not fit whole is not added and
// marks the text as overflowed; it never becomes a cut line.
class ResponseText {
public:
    // Formats one line (printf conventions) and appends it with CR LF.
    void addLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* text() const { return buffer; }
    int16_t size() const { return length; }
    bool overflowed() const { return full; }

private:
    char buffer[responseBufferSize] = {};
    int16_t length = 0;
    bool full = false;
};

// True when a network or serial text setting is unset: empty, beginning
// with a blank, or "DEFAULT" in any letter case.
bool isDefaultValue(const char* text);

// What the composition needs besides the settings.
struct ResponseInputs {
    int16_t warpIndex = 0;    // row of the warp target in the IWAD map list
    int16_t runKind = 0;      // pendingRun: 0/1 game, 2 network, 3 modem, 4 demo
    bool combinedWad = false; // ZORBIN.WAD was just built: it is the -file
    std::string programDirectory;  // programDir, without a trailing backslash
    // Full DOS name of the selected PWAD ("C:\WADS\ARENA.WAD"), or empty
    // when no PWAD is selected or the catalogue has no record for it. Used
    // only when UseSelectedPwad is set and no map is replaced.
    std::string selectedPwadPath;
};

// The warp, skill, game-play and monster lines.
void appendGameOptions(ResponseText& out, const Settings& s, int16_t warpIndex);
// The lines of a network game: nodes, port, the demo lines.
void appendNetworkOptions(ResponseText& out, const Settings& s);
// The lines of a modem game: port, irq, address, 8250, dial or answer,
// baud, the demo lines.
void appendModemOptions(ResponseText& out, const Settings& s);

// The whole response text from the settings and the inputs alone. Returns
// false when it does not fit in responseBufferSize bytes.
bool composeGameResponse(const Settings& s, const ResponseInputs& in, ResponseText& out);

// Writes ZORBIN.RSP in the current directory from the model's settings,
// warp target, selected PWAD and program directory. `runKind` is pendingRun
// at the time of the call; `combinedWad` is nonzero when ZORBIN.WAD has just
// been built. Returns 1 when the whole file was written; 0 after the warning
// box responseFileError (the text did not fit, the file could not be
// created, or fewer bytes were written than composed; such a cut file is
// deleted again).
int16_t writeGameResponse(const FrontEndModel& model, int16_t runKind, int16_t combinedWad);
