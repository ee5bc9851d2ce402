// The settings table, and the load and save of ZORBIN.INI.
//
// The file, as the save writes it into a new file (sections in this order):
//   [GameSettings]  choices, demo, saved game, timer, buffer, turbo, developer
//   [PhoneBook]     the current opponent (the rating texts are the phone book's)
//   [ChatMacros]    Macro00 .. Macro09
//   [Zorbin]        list rows, loading method, search, game directories
//   [NetWork]       [Serial]   drivers and options of network and modem games
//   [DoomEditor]    the map editor
// Each line is "Key = value" with CR LF; integers in decimal, booleans as
// "True"/"False". Load and save walk the same table in their own orders.
#include "core/settings.h"
#include "core/settings_store.h"

#include "core/front_end_model.h"
#include "fileio/ini_io.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

enum SettingId : int {
    // GameSettings
    idGamePlay, idSkill, idMonsters, idDoomMode, idEpisode, idDemoName, idDemoMode,
    idLoadSavedGame, idDeathmatchTimer, idDemoBufferSize, idTurbo, idDevParam,
    // PhoneBook
    idCurOppName, idCurOppPhone, idCurOppRating,
    idRating1, idRating2, idRating3, idRating4, idRating5,
    // ChatMacros
    idMacro00, idMacro01, idMacro02, idMacro03, idMacro04,
    idMacro05, idMacro06, idMacro07, idMacro08, idMacro09,
    // Zorbin
    idSearchDrives, idRootDir, idPWadFocusItem, idPMapFocusItem, idIMapFocusItem,
    idDoom1Dir, idDoom1Exe, idDoom2Dir, idDoom2Exe, idPauseScreen, idUseSelectedPwad, idUseZEM,
    // NetWork
    idDoom1NetDriver, idDoom2NetDriver, idPort, idPlayers, idNetDemoName,
    // Serial
    idDoom1SerDriver, idDoom2SerDriver, idComPort, idMode, idUart8250, idBaud,
    idIRQ, idPortAddr, idSerDemoName,
    // DoomEditor
    idEditorDir, idEditorExe, idDisableEdRunDlg, idAdditionalParams, idPassFileName, idPassdSwitch,
    settingCount
};

constexpr int16_t int16Max = 32767;
constexpr int16_t int16Min = -32768;

constexpr SettingInfo integer(const char* section, const char* key, void* (*field)(Settings&),
                              int16_t size, int16_t def, int16_t low = int16Min,
                              int16_t high = int16Max) {
    return {section, key, SettingKind::integer, size, nullptr, def, low, high, SettingForm::plain,
            field};
}

constexpr SettingInfo boolean(const char* section, const char* key, void* (*field)(Settings&),
                              int16_t size, int16_t def) {
    return {section, key, SettingKind::boolean, size, nullptr, def, 0, 1, SettingForm::plain,
            field};
}

constexpr SettingInfo text(const char* section, const char* key, void* (*field)(Settings&),
                           int16_t size, const char* def, SettingForm form = SettingForm::plain) {
    return {section, key, SettingKind::text, size, def, 0, 0, 0, form, field};
}

// The field of a settings record and its size, taken from the same member so
// that the two can never disagree.
#define FIELD(member)                                               \
    +[](Settings& s) -> void* { return &s.member; },                \
        static_cast<int16_t>(sizeof(std::declval<Settings&>().member))

constexpr const char* gameSettings = "GameSettings";
constexpr const char* phoneBook = "PhoneBook";
constexpr const char* chatMacros = "ChatMacros";
constexpr const char* zorbin = "Zorbin";
constexpr const char* network = "NetWork";
constexpr const char* serial = "Serial";
constexpr const char* doomEditor = "DoomEditor";

constexpr const char* noMacro = "no macro";

// Integer ranges are those of the values' uses: indexes into the tables of
// names (skill, play mode, episode, rating, baud), radio choices, the
// three-bit monster set and list rows. A value outside them loads as its
// default.
constexpr std::array<SettingInfo, settingCount> table = [] {
    std::array<SettingInfo, settingCount> t{};
    t[idGamePlay] = integer(gameSettings, "GamePlay", FIELD(choices.GamePlay), 0, 0, 3);
    t[idSkill] = integer(gameSettings, "Skill", FIELD(choices.Skill), 3, 0, 4);
    t[idMonsters] = integer(gameSettings, "Monsters", FIELD(choices.Monsters), 0, 0, 7);
    t[idDoomMode] = integer(gameSettings, "DoomMode", FIELD(choices.DoomMode), 0, 0, 1);
    t[idEpisode] = integer(gameSettings, "Episode", FIELD(choices.Episode), 0, 0, 2);
    t[idDemoName] = text(gameSettings, "DemoName", FIELD(DemoName), "DEMO2");
    t[idDemoMode] = integer(gameSettings, "DemoMode", FIELD(DemoMode), 0, 0, 1);
    t[idLoadSavedGame] = text(gameSettings, "LoadSavedGame", FIELD(LoadSavedGame), "");
    t[idDeathmatchTimer] = text(gameSettings, "DeathmatchTimer", FIELD(DeathmatchTimer), "");
    t[idDemoBufferSize] = text(gameSettings, "DemoBufferSize", FIELD(DemoBufferSize), "");
    t[idTurbo] = text(gameSettings, "Turbo", FIELD(Turbo), "");
    t[idDevParam] = boolean(gameSettings, "DevParam", FIELD(DevParam), 0);

    t[idCurOppName] = text(phoneBook, "CurOppName", FIELD(CurOppName), "Nobody");
    t[idCurOppPhone] = text(phoneBook, "CurOppPhone", FIELD(CurOppPhone), "555-5555");
    t[idCurOppRating] =
        integer(phoneBook, "CurOppRating", FIELD(CurOppRating), 0, 0, ratingCount - 1);
    t[idRating1] = text(phoneBook, "OpponentRating1", FIELD(OpponentRating[0]),
                        "This guy needs weapons that don't exist.");
    t[idRating2] = text(phoneBook, "OpponentRating2", FIELD(OpponentRating[1]),
                        "I'd better not bet my paycheque.");
    t[idRating3] = text(phoneBook, "OpponentRating3", FIELD(OpponentRating[2]),
                        "It's gonna be a rough night.");
    t[idRating4] = text(phoneBook, "OpponentRating4", FIELD(OpponentRating[3]),
                        "This guy should've been a navy seal.");
    t[idRating5] = text(phoneBook, "OpponentRating5", FIELD(OpponentRating[4]), "TERMINATOR!");

    t[idMacro00] = text(chatMacros, "Macro00", FIELD(Macro[0]), noMacro, SettingForm::macro);
    t[idMacro01] = text(chatMacros, "Macro01", FIELD(Macro[1]), noMacro, SettingForm::macro);
    t[idMacro02] = text(chatMacros, "Macro02", FIELD(Macro[2]), noMacro, SettingForm::macro);
    t[idMacro03] = text(chatMacros, "Macro03", FIELD(Macro[3]), noMacro, SettingForm::macro);
    t[idMacro04] = text(chatMacros, "Macro04", FIELD(Macro[4]), noMacro, SettingForm::macro);
    t[idMacro05] = text(chatMacros, "Macro05", FIELD(Macro[5]), noMacro, SettingForm::macro);
    t[idMacro06] = text(chatMacros, "Macro06", FIELD(Macro[6]), noMacro, SettingForm::macro);
    t[idMacro07] = text(chatMacros, "Macro07", FIELD(Macro[7]), noMacro, SettingForm::macro);
    t[idMacro08] = text(chatMacros, "Macro08", FIELD(Macro[8]), noMacro, SettingForm::macro);
    t[idMacro09] = text(chatMacros, "Macro09", FIELD(Macro[9]), noMacro, SettingForm::macro);

    t[idSearchDrives] = text(zorbin, "SearchDrives", FIELD(SearchDrives), "C");
    t[idRootDir] = text(zorbin, "RootDir", FIELD(RootDir), "{ROOT}", SettingForm::rootDir);
    t[idPWadFocusItem] = integer(zorbin, "PWadFocusItem", FIELD(PWadFocusItem), 0, 0);
    t[idPMapFocusItem] = integer(zorbin, "PMapFocusItem", FIELD(PMapFocusItem), 0, 0);
    t[idIMapFocusItem] = integer(zorbin, "IMapFocusItem", FIELD(IMapFocusItem), 0, 0);
    t[idDoom1Dir] = text(zorbin, "Doom1Dir", FIELD(programs.game[0].Dir), "C:\\DOOM");
    t[idDoom1Exe] = text(zorbin, "Doom1Exe", FIELD(programs.game[0].Exe), "DOOM.EXE");
    t[idDoom2Dir] = text(zorbin, "Doom2Dir", FIELD(programs.game[1].Dir), "C:\\DOOM2");
    t[idDoom2Exe] = text(zorbin, "Doom2Exe", FIELD(programs.game[1].Exe), "DOOM2.EXE");
    t[idPauseScreen] = boolean(zorbin, "PauseScreen", FIELD(programs.PauseScreen), 0);
    t[idUseSelectedPwad] = boolean(zorbin, "UseSelectedPwad", FIELD(programs.UseSelectedPwad), 0);
    t[idUseZEM] = boolean(zorbin, "UseZEM", FIELD(UseZEM), 0);

    t[idDoom1NetDriver] = text(network, "DOOM1NetDriver", FIELD(NetDriver[0]), "IPXSETUP.EXE");
    t[idDoom2NetDriver] = text(network, "DOOM2NetDriver", FIELD(NetDriver[1]), "IPXSETUP.EXE");
    t[idPort] = text(network, "Port", FIELD(Port), "", SettingForm::port);
    t[idPlayers] = integer(network, "Players", FIELD(Players), 0, 0, 2);
    t[idNetDemoName] = text(network, "DemoName", FIELD(NetDemoName), "");

    t[idDoom1SerDriver] = text(serial, "DOOM1SerDriver", FIELD(SerDriver[0]), "SERSETUP.EXE");
    t[idDoom2SerDriver] = text(serial, "DOOM2SerDriver", FIELD(SerDriver[1]), "SERSETUP.EXE");
    t[idComPort] = integer(serial, "ComPort", FIELD(ComPort), 0, 0, 3);
    t[idMode] = integer(serial, "Mode", FIELD(Mode), 0, 0, 2);
    t[idUart8250] = integer(serial, "Uart8250", FIELD(Uart8250), 0);
    t[idBaud] = integer(serial, "Baud", FIELD(Baud), 0, 0, 4);
    t[idIRQ] = text(serial, "IRQ", FIELD(IRQ), "", SettingForm::blankMeansEmpty);
    t[idPortAddr] = text(serial, "PortAddr", FIELD(PortAddr), "", SettingForm::blankMeansEmpty);
    t[idSerDemoName] = text(serial, "DemoName", FIELD(SerDemoName), "");

    t[idEditorDir] = text(doomEditor, "EditorDir", FIELD(editor.EditorDir), "C:\\DMAPEDIT");
    t[idEditorExe] = text(doomEditor, "EditorExe", FIELD(editor.EditorExe), "DMAPEDIT.EXE");
    t[idDisableEdRunDlg] =
        boolean(doomEditor, "DisableEdRunDlg", FIELD(editorRun.DisableEdRunDlg), 0);
    t[idAdditionalParams] =
        text(doomEditor, "AdditionalParams", FIELD(editor.AdditionalParams), "");
    t[idPassFileName] = boolean(doomEditor, "PassFileName", FIELD(editor.PassFileName), 1);
    t[idPassdSwitch] = boolean(doomEditor, "PassdSwitch", FIELD(editor.PassdSwitch), 1);
    return t;
}();

#undef FIELD

constexpr size_t constexprLength(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Every entry filled, numbers in 16-bit words, text defaults within their fields.
constexpr bool tableIsSound() {
    for (const SettingInfo& info : table) {
        if (info.section == nullptr || info.key == nullptr || info.field == nullptr) return false;
        if (info.kind == SettingKind::text) {
            if (info.textDefault == nullptr) return false;
            if (constexprLength(info.textDefault) >= static_cast<size_t>(info.size)) return false;
        } else if (info.size != 2 || info.numberDefault < info.low ||
                   info.numberDefault > info.high) {
            return false;
        }
    }
    return true;
}
static_assert(tableIsSound());

// The order in which the load reads the file.
constexpr SettingId loadOrder[] = {
    idGamePlay, idSkill, idMonsters, idDoomMode, idEpisode, idDemoName, idDemoMode,
    idCurOppName, idCurOppPhone, idCurOppRating,
    idRating1, idRating2, idRating3, idRating4, idRating5,
    idLoadSavedGame, idDeathmatchTimer, idDemoBufferSize, idTurbo, idDevParam,
    idMacro00, idMacro01, idMacro02, idMacro03, idMacro04,
    idMacro05, idMacro06, idMacro07, idMacro08, idMacro09,
    idSearchDrives, idRootDir,
    idPWadFocusItem, idPMapFocusItem, idIMapFocusItem,
    idDoom1Dir, idDoom1Exe, idDoom2Dir, idDoom2Exe, idPauseScreen, idUseSelectedPwad,
    idDoom1NetDriver, idDoom2NetDriver, idPort, idPlayers, idNetDemoName,
    idDoom1SerDriver, idDoom2SerDriver, idComPort, idMode, idUart8250, idBaud,
    idIRQ, idPortAddr, idSerDemoName,
    idEditorDir, idEditorExe, idDisableEdRunDlg, idAdditionalParams, idPassFileName, idPassdSwitch,
};

// The order in which the save writes the file; it fixes the layout of a new
// file, because the store appends new sections and keys at the end.
constexpr SettingId saveOrder[] = {
    idGamePlay, idSkill, idMonsters, idDoomMode, idEpisode, idDemoName, idDemoMode,
    idCurOppName, idCurOppPhone, idCurOppRating,
    idLoadSavedGame, idDeathmatchTimer, idDemoBufferSize, idTurbo, idDevParam,
    idMacro00, idMacro01, idMacro02, idMacro03, idMacro04,
    idMacro05, idMacro06, idMacro07, idMacro08, idMacro09,
    idPWadFocusItem, idPMapFocusItem, idIMapFocusItem, idUseZEM,
    idSearchDrives, idRootDir,
    idDoom1Dir, idDoom1Exe, idDoom2Dir, idDoom2Exe, idPauseScreen, idUseSelectedPwad,
    idDoom1NetDriver, idDoom2NetDriver, idPort, idPlayers, idNetDemoName,
    idDoom1SerDriver, idDoom2SerDriver, idComPort, idMode, idUart8250, idBaud,
    idIRQ, idPortAddr, idSerDemoName,
    idEditorDir, idEditorExe, idDisableEdRunDlg, idAdditionalParams, idPassFileName, idPassdSwitch,
};

template <size_t N>
constexpr bool eachOnce(const SettingId (&order)[N]) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = i + 1; j < N; ++j) {
            if (order[i] == order[j]) return false;
        }
    }
    return true;
}

// Everything but UseZEM is loaded, everything but the rating texts saved.
static_assert(std::size(loadOrder) == settingCount - 1 && eachOnce(loadOrder));
static_assert(std::size(saveOrder) == settingCount - ratingCount && eachOnce(saveOrder));

bool equalsIgnoreCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

// 16-bit fields may sit at odd offsets inside packed records: copy them.
int16_t loadWord(const void* field) {
    int16_t value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

void storeWord(void* field, int value) {
    const int16_t word = static_cast<int16_t>(value);
    std::memcpy(field, &word, sizeof word);
}

// Copies `value` into a text field of `size` bytes, cut to size - 1.
void storeText(char* field, int16_t size, const char* value) {
    const size_t length = strnlen(value, static_cast<size_t>(size - 1));
    std::memcpy(field, value, length);
    field[length] = '\0';
}

// The text of a field, never reading past it even when its terminator is lost.
std::string fieldText(const char* field, int16_t size) {
    return std::string(field, strnlen(field, static_cast<size_t>(size - 1)));
}

// The form in memory of a text as read from the file (the whole value).
const char* memoryForm(const SettingInfo& info, const char* value) {
    switch (info.form) {
    case SettingForm::macro:
        return value[0] == '\0' ? noMacro : value;
    case SettingForm::rootDir:
        return value[0] == '\0' || equalsIgnoreCase(value, "{ROOT}") ? "\\" : value;
    case SettingForm::port:
        return equalsIgnoreCase(value, "DEFAULT") ? "" : value;
    case SettingForm::plain:
    case SettingForm::blankMeansEmpty:
        break;
    }
    return value;
}

// The text the save writes for a field; may clear a blank IRQ or PortAddr.
std::string saveForm(const SettingInfo& info, char* field) {
    switch (info.form) {
    case SettingForm::rootDir:
        if (field[0] == '\0' || std::strcmp(field, "\\") == 0) return "{ROOT}";
        break;
    case SettingForm::port:
        if (field[0] == '\0' || field[0] == ' ') return "DEFAULT";
        break;
    case SettingForm::blankMeansEmpty:
        if (field[0] == ' ') field[0] = '\0';
        break;
    case SettingForm::plain:
    case SettingForm::macro:
        break;
    }
    return fieldText(field, info.size);
}

void loadOne(IniIO& ini, const SettingInfo& info, Settings& s) {
    void* field = info.field(s);
    switch (info.kind) {
    case SettingKind::integer: {
        int value = ini.readInt(info.section, info.key, info.numberDefault);
        if (value < info.low || value > info.high) value = info.numberDefault;
        storeWord(field, value);
        break;
    }
    case SettingKind::boolean:
        storeWord(field, ini.readBool(info.section, info.key, info.numberDefault) != 0 ? 1 : 0);
        break;
    case SettingKind::text: {
        // The whole value is read first and cut to the field afterwards: the
        // file forms are compared whole, and "DEFAULT" is longer than the
        // Port field, so a cut first would keep "DEFAUL" as the port.
        char value[IniIO::maxFormatted + 1];
        ini.readString(info.section, info.key, value, info.textDefault, IniIO::maxFormatted);
        value[IniIO::maxFormatted] = '\0';
        storeText(static_cast<char*>(field), info.size, memoryForm(info, value));
        break;
    }
    }
}

bool saveOne(IniIO& ini, const SettingInfo& info, Settings& s) {
    void* field = info.field(s);
    switch (info.kind) {
    case SettingKind::integer:
        return ini.writeInt(info.section, info.key, loadWord(field)) != 0;
    case SettingKind::boolean:
        return ini.writeBool(info.section, info.key, loadWord(field) != 0, 1) != 0;
    case SettingKind::text: {
        const std::string value = saveForm(info, static_cast<char*>(field));
        return ini.writeString(info.section, info.key, value.c_str()) != 0;
    }
    }
    return false;
}

}  // namespace

std::span<const SettingInfo> settingTable() { return table; }

const SettingInfo* findSetting(const char* section, const char* key) {
    for (const SettingInfo& info : table) {
        if (std::strcmp(info.section, section) == 0 && std::strcmp(info.key, key) == 0) {
            return &info;
        }
    }
    return nullptr;
}

Settings& settings() { return frontEnd().settings; }

void resetToDefaults(Settings& s) {
    s = Settings{};
    for (const SettingInfo& info : table) {
        void* field = info.field(s);
        if (info.kind == SettingKind::text) {
            storeText(static_cast<char*>(field), info.size, memoryForm(info, info.textDefault));
        } else {
            storeWord(field, info.numberDefault);
        }
    }
}

void loadSettings(IniIO& ini, Settings& s) {
    for (SettingId id : loadOrder) loadOne(ini, table[id], s);
}

bool writeSettings(IniIO& ini, Settings& s) {
    bool allWritten = true;
    for (SettingId id : saveOrder) {
        if (!saveOne(ini, table[id], s)) allWritten = false;
    }
    return allWritten;
}

bool saveSettings(IniIO& ini, Settings& s) {
    const bool allWritten = writeSettings(ini, s);
    const bool saved = ini.save() > 0;
    return allWritten && saved;
}

void loadSettingsFile() {
    IniIO ini(settingsFileName);
    loadSettings(ini);
    rememberLoadedSettings(ini.text, ini.hasText);
}

bool saveSettingsFile() {
    IniIO ini(settingsFileName);
    return saveSettings(ini);
}
