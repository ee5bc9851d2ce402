// The settings of the main program: every value kept in ZORBIN.INI, held
// in memory as one record of the front end's model (core/front_end_model.h)
// that every part of the program reads and changes in place.
//
// Kinds of value: integers are signed 16-bit numbers (decimal in the file);
// booleans are 16-bit words 0 or 1 ("True"/"False" in the file); texts are
// zero-terminated fields of N bytes holding at most N-1 characters (a longer
// value in the file is cut when read).
//
// Some groups are exchanged whole with dialogs and views as byte records, so
// their order and field sizes are fixed: they are packed structs below, and
// their layout is checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class IniIO;

// The settings file, by bare name: it lives in the current directory.
inline constexpr const char* settingsFileName = "ZORBIN.INI";

// DoomMode values: index of the per-game records and driver names.
enum DoomModeValue : int16_t { modeDoom = 0, modeDoom2 = 1 };

#pragma pack(push, 1)

// Directory and program of one game.
struct GameProgram {
    char Dir[94];  // Doom1Dir / Doom2Dir
    char Exe[13];  // Doom1Exe / Doom2Exe
};

// The data record of the program settings dialog: both games' directory and
// program, indexed by DoomMode, then the two switches.
struct GameProgramsRecord {
    GameProgram game[2];
    uint16_t PauseScreen;
    uint16_t UseSelectedPwad;
};

// The data record of the editor settings dialog.
struct EditorRecord {
    char EditorDir[94];
    char EditorExe[13];
    char AdditionalParams[128];
    uint16_t PassFileName;
    uint16_t PassdSwitch;
};

// The data record of the dialog shown before the map editor runs: the
// parameter text of the next editor run (never saved) followed directly by
// the DisableEdRunDlg word (saved with the settings).
struct EditorRunRecord {
    char params[94];
    uint16_t DisableEdRunDlg;
};

// The five choices of the main window, in the order of its data record.
struct GameChoices {
    int16_t Skill;
    int16_t GamePlay;
    int16_t Monsters;
    int16_t DoomMode;
    int16_t Episode;
};

#pragma pack(pop)

static_assert(offsetof(GameProgram, Exe) == 94 && sizeof(GameProgram) == 107);
static_assert(offsetof(GameProgramsRecord, game) == 0);
static_assert(offsetof(GameProgramsRecord, PauseScreen) == 214);
static_assert(offsetof(GameProgramsRecord, UseSelectedPwad) == 216);
static_assert(sizeof(GameProgramsRecord) == 218);
static_assert(offsetof(EditorRecord, EditorExe) == 94);
static_assert(offsetof(EditorRecord, AdditionalParams) == 107);
static_assert(offsetof(EditorRecord, PassFileName) == 235);
static_assert(offsetof(EditorRecord, PassdSwitch) == 237);
static_assert(sizeof(EditorRecord) == 239);
static_assert(offsetof(EditorRunRecord, DisableEdRunDlg) == 94 && sizeof(EditorRunRecord) == 96);
static_assert(offsetof(GameChoices, GamePlay) == 2 && offsetof(GameChoices, Episode) == 8);
static_assert(sizeof(GameChoices) == 10);

inline constexpr int ratingCount = 5;
inline constexpr int macroCount = 10;
inline constexpr int ratingSize = 41;
inline constexpr int macroSize = 41;
inline constexpr int driverNameSize = 13;

// Every setting. Fields are named by their INI keys; the three DemoName
// keys of different sections are DemoName (GameSettings), NetDemoName
// (NetWork) and SerDemoName (Serial).
struct Settings {
    // GameSettings
    GameChoices choices;  // Skill, GamePlay, Monsters, DoomMode, Episode
    char DemoName[9];
    int16_t DemoMode;  // 0 play back, 1 record
    char LoadSavedGame[2];
    char DeathmatchTimer[4];
    char DemoBufferSize[5];
    char Turbo[4];
    uint16_t DevParam;

    // PhoneBook (the ratings are saved by the phone book, not by saveSettings)
    char CurOppName[31];
    char CurOppPhone[15];
    int16_t CurOppRating;  // index into OpponentRating
    char OpponentRating[ratingCount][ratingSize];  // OpponentRating1..5

    // ChatMacros
    char Macro[macroCount][macroSize];  // Macro00..Macro09

    // Zorbin
    char SearchDrives[26];
    char RootDir[80];  // "\" for the root directory of each drive
    int16_t PWadFocusItem;
    int16_t PMapFocusItem;
    int16_t IMapFocusItem;
    GameProgramsRecord programs;  // Doom1Dir .. UseSelectedPwad
    uint16_t UseZEM;  // read at start-up, not by loadSettings; saved here

    // NetWork
    char NetDriver[2][driverNameSize];  // DOOM1NetDriver, DOOM2NetDriver
    char Port[7];                       // empty: the default port
    int16_t Players;                    // 0, 1, 2 for 2, 3, 4 players
    char NetDemoName[9];

    // Serial
    char SerDriver[2][driverNameSize];  // DOOM1SerDriver, DOOM2SerDriver
    int16_t ComPort;
    int16_t Mode;  // 0 dial, 1 answer, 2 already connected
    int16_t Uart8250;
    int16_t Baud;
    char IRQ[3];       // empty: the default
    char PortAddr[7];  // empty: the default
    char SerDemoName[9];

    // DoomEditor
    EditorRecord editor;
    EditorRunRecord editorRun;  // holds DisableEdRunDlg
};

// Kinds and special forms of a setting, as the table describes them.
enum class SettingKind : uint8_t { integer, boolean, text };

enum class SettingForm : uint8_t {
    plain,
    macro,            // read as empty becomes "no macro"
    rootDir,          // "{ROOT}" in the file, "\" in memory
    port,             // "DEFAULT" in the file, empty in memory
    blankMeansEmpty,  // a setting that begins with a blank is saved (and kept) empty
};

// One setting of the table: where it lives in the file, what it holds and
// where it lives in memory.
struct SettingInfo {
    const char* section;
    const char* key;
    SettingKind kind;
    int16_t size;  // bytes of the field in memory (N for a text of N bytes)
    const char* textDefault;  // texts only
    int16_t numberDefault;    // integers and booleans
    int16_t low;              // integers: values outside low..high load as the default
    int16_t high;
    SettingForm form;
    void* (*field)(Settings&);  // the field in a settings record
};

// Every setting, each once, in the order of the file's sections.
std::span<const SettingInfo> settingTable();

// The setting of section and key (compared exactly), or nullptr.
const SettingInfo* findSetting(const char* section, const char* key);

// The settings of the process-wide model. They start as defaults.
Settings& settings();

// Fills `s` with every default (UseZEM 0, an empty editor parameter text).
void resetToDefaults(Settings& s);

// Fills every setting but UseZEM from `ini`, in the file's load order. A
// missing key or file gives the default; a text longer than its field is
// cut to the field's size less one; an integer outside the range its use
// allows (an index into a table, a radio choice, a bit set, a list row)
// gives its default, so a hand-edited file cannot crash the program.
void loadSettings(IniIO& ini, Settings& s = settings());

// Writes every setting but the rating texts into `ini` in the save order
// and forms, without saving the file. Returns true when every entry was
// written. The settings in memory are unchanged, except that an IRQ or
// PortAddr that begins with a blank is made empty, as it is written.
bool writeSettings(IniIO& ini, Settings& s = settings());

// writeSettings, then saves the file. Returns true when every entry was
// written and the file was saved; false tells the caller to warn the user.
bool saveSettings(IniIO& ini, Settings& s = settings());

// loadSettings and saveSettings on ZORBIN.INI in the current directory and
// the process-wide settings: what the application's constructor and its exit
// command call. saveSettingsFile returns saveSettings' result.
void loadSettingsFile();
bool saveSettingsFile();
