// ZORBIN.RSP: composition of the game's parameters and the one write.
#include "launch/response_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "catalogue/pwad_catalogue.h"
#include "core/file_exists.h"
#include "core/front_end_model.h"
#include "core/notices.h"
#include "fileio/basic_file_io.h"
#include "platform/dos/dos.h"

const char* const responseFileError = "Can't create game response file!  Unable to run game.";

namespace {

// The baud line's text by the Baud index; index 0 (the modem's own
// setting) writes no line.
constexpr const char* baudTexts[] = {"DEFAULT", "9600", "14400", "38400", "57600"};
constexpr int baudCount = sizeof baudTexts / sizeof baudTexts[0];

// Monsters bit set.
constexpr int16_t monstersNone = 1;
constexpr int16_t monstersFast = 2;
constexpr int16_t monstersRespawn = 4;

bool isEmpty(const char* text) { return text[0] == '\0'; }

// A turbo of 0 (in any number of digits) is normal speed: the game would
// take "-turbo 0" as its slowest speed, so it gets no line at all.
bool isNormalTurbo(const char* text) {
    if (isEmpty(text)) return true;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '0') return false;
    }
    return true;
}

// The demo lines of a network or modem game: the buffer size (when set)
// and the record switch, both only when a demo name is given.
void appendRecordLines(ResponseText& out, const Settings& s, const char* demoName) {
    if (isEmpty(demoName)) return;
    if (!isEmpty(s.DemoBufferSize)) out.addLine("-maxDemo %s", s.DemoBufferSize);
    out.addLine("-record %s", demoName);
}

void appendDemoRunOptions(ResponseText& out, const Settings& s) {
    const bool record = s.DemoMode == 1;
    if (record && !isEmpty(s.DemoBufferSize)) out.addLine("-maxDemo %s", s.DemoBufferSize);
    out.addLine("%s %s", record ? "-record" : "-playdemo", s.DemoName);
}

}  // namespace

void ResponseText::addLine(const char* format, ...) {
    if (full) return;
    const size_t room = sizeof buffer - static_cast<size_t>(length);
    char* end = buffer + length;
    va_list args;
    va_start(args, format);
    const int made = std::vsnprintf(end, room, format, args);
    va_end(args);
    // The line, its CR LF and the terminator must all fit.
    if (made < 0 || static_cast<size_t>(made) + 3 > room) {
        full = true;
        *end = '\0';
        return;
    }
    std::memcpy(end + made, "\r\n", 3);
    length = static_cast<int16_t>(length + made + 2);
}

bool isDefaultValue(const char* text) {
    return text == nullptr || text[0] == '\0' || text[0] == ' ' || strcasecmp(text, "DEFAULT") == 0;
}

void appendGameOptions(ResponseText& out, const Settings& s, int16_t warpIndex) {
    const GameChoices& c = s.choices;
    if (c.DoomMode == modeDoom2) {
        out.addLine("-warp %d", warpIndex + 1);
    } else {
        out.addLine("-warp %d %d", c.Episode + 1, warpIndex + 1);
    }
    out.addLine("-skill %d", c.Skill + 1);
    if (c.GamePlay == 1) out.addLine("-deathmatch");
    if (c.GamePlay == 2) out.addLine("-altdeath");
    if ((c.Monsters & monstersNone) != 0) {
        out.addLine("-nomonsters");
        return;
    }
    if ((c.Monsters & monstersFast) != 0) out.addLine("-fast");
    if ((c.Monsters & monstersRespawn) != 0) out.addLine("-respawn");
}

void appendNetworkOptions(ResponseText& out, const Settings& s) {
    out.addLine("-nodes %d", s.Players + 2);
    if (!isDefaultValue(s.Port)) out.addLine("-port %s", s.Port);
    appendRecordLines(out, s, s.NetDemoName);
}

void appendModemOptions(ResponseText& out, const Settings& s) {
    out.addLine("-com%d", s.ComPort + 1);
    if (!isDefaultValue(s.IRQ)) out.addLine("-irq %s", s.IRQ);
    if (!isDefaultValue(s.PortAddr)) out.addLine("-port 0x%s", s.PortAddr);
    if (s.Uart8250 != 0) out.addLine("-8250");
    if (s.Mode == 0) out.addLine("-dial %s", s.CurOppPhone);
    if (s.Mode == 1) out.addLine("-answer ");
    if (s.Baud >= 1 && s.Baud < baudCount) out.addLine("-%s ", baudTexts[s.Baud]);
    appendRecordLines(out, s, s.SerDemoName);
}

bool composeGameResponse(const Settings& s, const ResponseInputs& in, ResponseText& out) {
    if (!isEmpty(s.LoadSavedGame)) out.addLine("-loadgame %s", s.LoadSavedGame);
    if (!isEmpty(s.DeathmatchTimer) && s.choices.GamePlay != 0) out.addLine("-timer %s", s.DeathmatchTimer);
    if (!isNormalTurbo(s.Turbo)) out.addLine("-turbo %s", s.Turbo);
    // The game's developer switch is -devparm.
    if (s.DevParam != 0) out.addLine("-devparm");

    appendGameOptions(out, s, in.warpIndex);

    if (in.combinedWad) {
        out.addLine("-file %s\\%s", in.programDirectory.c_str(), combinedWadName);
    } else if (s.programs.UseSelectedPwad != 0 && !in.selectedPwadPath.empty()) {
        out.addLine("-file %s", in.selectedPwadPath.c_str());
    }

    switch (in.runKind) {
    case runNetworkGame: appendNetworkOptions(out, s); break;
    case runModemGame: appendModemOptions(out, s); break;
    case runDemo: appendDemoRunOptions(out, s); break;
    default: break;
    }
    return !out.overflowed();
}

int16_t writeGameResponse(const FrontEndModel& model, int16_t runKind, int16_t combinedWad) {
    ResponseInputs in;
    in.warpIndex = model.maps.warpTo;
    in.runKind = runKind;
    in.combinedWad = combinedWad != 0;
    in.programDirectory = model.run.programDir;
    if (const PwadEntry* pwad = model.selectedPwad()) in.selectedPwadPath = pwadFullPath(*pwad);

    // Composed before the file is touched: a text that does not fit leaves
    // no cut file behind.
    ResponseText text;
    if (!composeGameResponse(model.settings, in, text)) {
        notices().warn(responseFileError);
        return 0;
    }

    BasicFileIO file;
    if (!file.open(responseFileName, BasicFileIO::modeCreate, BasicFileIO::permReadWrite)) {
        notices().warn(responseFileError);
        return 0;
    }
    const int16_t written = file.write(text.text(), static_cast<uint16_t>(text.size()));
    file.close();
    if (written != text.size()) {
        // A cut parameter file must not stay where the game would read it.
        dos::remove(responseFileName);
        notices().warn(responseFileError);
        return 0;
    }
    return 1;
}
