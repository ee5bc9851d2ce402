/*
 * Checks how the settings record travels between memory and the INI file, using real files in a
 * scratch drive. A test starts from a scribbled or a default record, passes it through IniIO with
 * loadSettings or saveSettings, and compares single fields, the record through the setting table,
 * or the file's bytes. IniIO loads the file when built and may write it when destroyed, so a file
 * is written before the object exists and read back after its block has closed. The process-wide
 * settings() is shared between tests, so the one that changes it puts the defaults back.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "core/tests/scratch_drive.h"
#include "fileio/ini_io.h"

namespace {

// The field of a setting as text (texts) or as a number (integers, booleans).
std::string textOf(Settings& s, const char* section, const char* key) {
    // A key that is absent or of the wrong kind gives a marker text instead of a null access, so a
    // misspelled case fails with a readable message.
    const SettingInfo* info = findSetting(section, key);
    if (info == nullptr || info->kind != SettingKind::text) return "<no such text setting>";
    const char* field = static_cast<const char*>(info->field(s));
    // The length is bounded by the field's size because a scribbled field has no terminator; a
    // field the load forgot comes back as a full-size run of x.
    return std::string(field, strnlen(field, static_cast<size_t>(info->size)));
}

int numberOf(Settings& s, const char* section, const char* key) {
    const SettingInfo* info = findSetting(section, key);
    // The marker lies outside the 16-bit range, so it cannot be mistaken for a stored value.
    if (info == nullptr || info->kind == SettingKind::text) return -99999;
    int16_t value;
    // Integers and booleans are both held in 16 bits; copying the bytes makes no demand on the
    // field's alignment.
    std::memcpy(&value, info->field(s), sizeof value);
    return value;
}

// A settings record with every field scribbled over, so that a load that
// forgets a field shows.
Settings scribbled() {
    Settings s;
    // An untouched number then reads as 0x7878, which is 30840, and an untouched text has no
    // terminator within its field.
    std::memset(&s, 'x', sizeof s);
    return s;
}

Settings defaults() {
    Settings s;
    resetToDefaults(s);
    return s;
}

// Writes the text as the settings file and loads it into a scribbled record. The file has to be
// written first, since IniIO reads it on construction.
Settings loadFrom(const ScratchDrive& drive, const std::string& fileText) {
    drive.writeFile(settingsFileName, fileText);
    Settings s = scribbled();
    IniIO ini(settingsFileName);
    loadSettings(ini, s);
    return s;
}

// Every loaded setting of `a` equals that of `b` (texts up to their
// terminator). UseZEM is not loaded and not compared.
void expectSameLoadedSettings(Settings& a, Settings& b) {
    // Walking the table means that a setting added there is compared without a change here.
    // Numbers and texts need separate readers because each reader answers the other kind with its
    // marker.
    for (const SettingInfo& info : settingTable()) {
        if (std::strcmp(info.key, "UseZEM") == 0) continue;
        if (info.kind == SettingKind::text) {
            EXPECT_EQ(textOf(a, info.section, info.key), textOf(b, info.section, info.key))
                << info.section << "/" << info.key;
        } else {
            EXPECT_EQ(numberOf(a, info.section, info.key), numberOf(b, info.section, info.key))
                << info.section << "/" << info.key;
        }
    }
}

// GoogleTest builds a new fixture for each test, so each one starts on its own drive and finds no
// settings file left by another.
class SettingsTest : public ::testing::Test {
protected:
    // Constructed before the test body runs, which makes the root of C: the current directory; the
    // bare settingsFileName depends on that.
    ScratchDrive drive;
};

// The literal values pin the defaults themselves. The comparison at the end alone would also pass
// if loading and resetToDefaults shared the same wrong default.
TEST_F(SettingsTest, EmptyFileLoadsEveryDefault) {
    Settings s = loadFrom(drive, "");
    EXPECT_EQ(s.choices.Skill, 3);
    EXPECT_STREQ(s.programs.game[modeDoom].Dir, "C:\\DOOM");
    EXPECT_STREQ(s.programs.game[modeDoom2].Exe, "DOOM2.EXE");
    EXPECT_EQ(s.editor.PassFileName, 1);
    EXPECT_EQ(s.editor.PassdSwitch, 1);
    for (const auto& macro : s.Macro) EXPECT_STREQ(macro, "no macro");
    EXPECT_STREQ(s.RootDir, "\\");
    EXPECT_STREQ(s.Port, "");
    EXPECT_STREQ(s.CurOppName, "Nobody");
    EXPECT_STREQ(s.OpponentRating[4], "TERMINATOR!");
    EXPECT_STREQ(s.NetDriver[1], "IPXSETUP.EXE");
    EXPECT_STREQ(s.SerDriver[0], "SERSETUP.EXE");
    Settings expected = defaults();
    expectSameLoadedSettings(s, expected);
}

TEST_F(SettingsTest, MissingFileLoadsLikeAnEmptyOne) {
    Settings s = scribbled();
    {
        IniIO ini(settingsFileName);
        loadSettings(ini, s);
    }
    Settings expected = defaults();
    expectSameLoadedSettings(s, expected);
    // Checked after the block, because the destructor of IniIO is also a moment at which a file
    // could be written.
    EXPECT_FALSE(drive.exists(settingsFileName)) << "a load must not create the file";
}

// One file text, and the text that one of its settings must hold in memory after the load.
struct TextLoadCase {
    const char* fileText;
    const char* section;
    const char* key;
    const char* expected;
};

// The form in the file and the form in memory differ for some settings: {ROOT} in either case, or
// a blank, becomes a backslash, "default" becomes an empty port, and a blank macro becomes "no
// macro". A blank DemoName stays empty. DemoName exists in several sections, so the section has to
// take part in the lookup.
TEST_F(SettingsTest, TextsLoadInTheirMemoryForms) {
    const TextLoadCase cases[] = {
        {"[Zorbin]\r\nRootDir = {root}\r\n", "Zorbin", "RootDir", "\\"},
        {"[Zorbin]\r\nRootDir = {ROOT}\r\n", "Zorbin", "RootDir", "\\"},
        {"[Zorbin]\r\nRootDir = \r\n", "Zorbin", "RootDir", "\\"},
        {"[Zorbin]\r\nRootDir = \\WADS\r\n", "Zorbin", "RootDir", "\\WADS"},
        {"[NetWork]\r\nPort = default\r\n", "NetWork", "Port", ""},
        {"[NetWork]\r\nPort = 869C\r\n", "NetWork", "Port", "869C"},
        {"[ChatMacros]\r\nMacro03 =\r\n", "ChatMacros", "Macro03", "no macro"},
        {"[ChatMacros]\r\nMacro03 = \r\n", "ChatMacros", "Macro03", "no macro"},
        {"[ChatMacros]\r\nMacro03 = Hi there\r\n", "ChatMacros", "Macro03", "Hi there"},
        {"[Serial]\r\nDemoName = MODEM1\r\n", "Serial", "DemoName", "MODEM1"},
        {"[NetWork]\r\nDemoName = NET1\r\n", "NetWork", "DemoName", "NET1"},
        {"[GameSettings]\r\nDemoName = \r\n", "GameSettings", "DemoName", ""},
        // Longer than the field: cut to the field's size less one.
        {"[PhoneBook]\r\nCurOppName = 123456789012345678901234567890EXTRA\r\n", "PhoneBook",
         "CurOppName", "123456789012345678901234567890"},
        {"[GameSettings]\r\nLoadSavedGame = 45\r\n", "GameSettings", "LoadSavedGame", "4"},
        {"[Serial]\r\nIRQ = 1234\r\n", "Serial", "IRQ", "12"},
    };
    // Each case overwrites the file and loads into a newly scribbled record, so no value carries
    // over from the case before.
    for (const TextLoadCase& c : cases) {
        Settings s = loadFrom(drive, c.fileText);
        EXPECT_EQ(textOf(s, c.section, c.key), c.expected) << "file: " << c.fileText;
    }
}

TEST_F(SettingsTest, OverLongValuesAreCutToEveryFieldSize) {
    // The value has to be at least as long as the largest text field less its terminator; a field
    // of more than 201 bytes would need a longer one.
    const std::string longValue(200, 'A');
    // One header per section: the first header of a name is the one found.
    std::map<std::string, std::string> sections;
    // Lines are gathered by section name, so keys of one section share a header wherever they
    // stand in the table. The map sorts the sections, which does not matter to a lookup by name.
    for (const SettingInfo& info : settingTable()) {
        if (info.kind == SettingKind::text)
            sections[info.section] += std::string(info.key) + " = " + longValue + "\r\n";
    }
    std::string fileText;
    for (const auto& [section, lines] : sections)
        fileText += "[" + section + "]\r\n" + lines + "\r\n";
    Settings s = loadFrom(drive, fileText);
    for (const SettingInfo& info : settingTable()) {
        if (info.kind != SettingKind::text) continue;
        // The exact length shows two things: the value was cut no earlier than needed, and the
        // terminator is inside the field. Without a terminator textOf would return info.size
        // characters.
        EXPECT_EQ(textOf(s, info.section, info.key).size(), static_cast<size_t>(info.size - 1))
            << info.section << "/" << info.key;
    }
}

// The value is kept as text so that a case can hold a number too large for the 16-bit field, such
// as 99999.
struct NumberLoadCase {
    const char* section;
    const char* key;
    const char* value;
    int expected;
};

// Mostly pairs of the last accepted and the first refused value. A refused value is replaced by
// the default and not moved to the nearest limit: Skill 4 stays 4, but Skill 5 gives 3. Negative
// numbers get the same treatment, down to -32768 for a focus item.
TEST_F(SettingsTest, IntegersOutsideTheirRangeLoadAsDefaults) {
    const NumberLoadCase cases[] = {
        {"GameSettings", "DoomMode", "1", 1},
        {"GameSettings", "DoomMode", "2", 0},
        {"GameSettings", "DoomMode", "-1", 0},
        {"GameSettings", "Episode", "2", 2},
        {"GameSettings", "Episode", "3", 0},
        {"GameSettings", "Skill", "4", 4},
        {"GameSettings", "Skill", "0", 0},
        {"GameSettings", "Skill", "5", 3},
        {"GameSettings", "Skill", "-1", 3},
        {"GameSettings", "Skill", "99999", 3},
        {"GameSettings", "GamePlay", "3", 3},
        {"GameSettings", "GamePlay", "4", 0},
        {"GameSettings", "Monsters", "7", 7},
        {"GameSettings", "Monsters", "8", 0},
        {"GameSettings", "Monsters", "-3", 0},
        {"GameSettings", "DemoMode", "1", 1},
        {"GameSettings", "DemoMode", "2", 0},
        {"PhoneBook", "CurOppRating", "4", 4},
        {"PhoneBook", "CurOppRating", "5", 0},
        {"PhoneBook", "CurOppRating", "-1", 0},
        {"NetWork", "Players", "2", 2},
        {"NetWork", "Players", "3", 0},
        {"Serial", "Mode", "2", 2},
        {"Serial", "Mode", "3", 0},
        {"Serial", "ComPort", "3", 3},
        {"Serial", "ComPort", "4", 0},
        {"Serial", "Baud", "4", 4},
        {"Serial", "Baud", "5", 0},
        {"Serial", "Uart8250", "1", 1},
        {"Zorbin", "PWadFocusItem", "-5", 0},
        {"Zorbin", "PMapFocusItem", "-1", 0},
        {"Zorbin", "IMapFocusItem", "300", 300},
        {"Zorbin", "IMapFocusItem", "-32768", 0},
    };
    for (const NumberLoadCase& c : cases) {
        const std::string fileText =
            std::string("[") + c.section + "]\r\n" + c.key + " = " + c.value + "\r\n";
        Settings s = loadFrom(drive, fileText);
        EXPECT_EQ(numberOf(s, c.section, c.key), c.expected)
            << c.section << "/" << c.key << " = " << c.value;
    }
}

// Malformed input need not give one exact result, so the checks ask only for terminated texts and
// numbers within range. The files cover stray bytes and brackets, an entry without an equals sign,
// an unclosed header of 5000 characters, a value of 20000 characters without a line end, and a
// number of twenty digits in a file with bare line feeds.
TEST_F(SettingsTest, HostileFilesGiveDefaultsOrCutValues) {
    const std::string hostile[] = {
        std::string("\xff\xfe[\x01\x02]\r\n=\r\n====\r\n[[[["),
        "[GameSettings]\r\nSkill\r\n",  // an entry without "=": the file is corrupted
        "[" + std::string(5000, 'Z') + "\r\n",
        "[GameSettings]\r\nDemoName = " + std::string(20000, 'D'),
        "[PhoneBook]\nCurOppName=;\nCurOppRating=99999999999999999999\n",
    };
    for (const std::string& fileText : hostile) {
        Settings s = loadFrom(drive, fileText);
        for (const SettingInfo& info : settingTable()) {
            if (info.kind == SettingKind::text) {
                // Strictly less than the size means that a terminator was found; a field still
                // full of filler would have exactly info.size characters and fail.
                EXPECT_LT(textOf(s, info.section, info.key).size(), static_cast<size_t>(info.size))
                    << info.key;
            }
        }
        // Filler left in either number would read 30840, so the upper limits also catch a load
        // that gave up before reaching these fields.
        EXPECT_GE(s.choices.Skill, 0);
        EXPECT_LE(s.choices.Skill, 4);
        EXPECT_GE(s.CurOppRating, 0);
        EXPECT_LE(s.CurOppRating, 4);
    }
}

// The whole of ZORBIN.INI after the first save of the default settings into
// a new file.
const char* const firstSaveOfDefaults =
    "\r\n"
    "[GameSettings]\r\n"
    "GamePlay = 0\r\n"
    "Skill = 3\r\n"
    "Monsters = 0\r\n"
    "DoomMode = 0\r\n"
    "Episode = 0\r\n"
    "DemoName = DEMO2\r\n"
    "DemoMode = 0\r\n"
    "LoadSavedGame = \r\n"
    "DeathmatchTimer = \r\n"
    "DemoBufferSize = \r\n"
    "Turbo = \r\n"
    "DevParam = False\r\n"
    "\r\n"
    "[PhoneBook]\r\n"
    "CurOppName = Nobody\r\n"
    "CurOppPhone = 555-5555\r\n"
    "CurOppRating = 0\r\n"
    "\r\n"
    "[ChatMacros]\r\n"
    "Macro00 = no macro\r\n"
    "Macro01 = no macro\r\n"
    "Macro02 = no macro\r\n"
    "Macro03 = no macro\r\n"
    "Macro04 = no macro\r\n"
    "Macro05 = no macro\r\n"
    "Macro06 = no macro\r\n"
    "Macro07 = no macro\r\n"
    "Macro08 = no macro\r\n"
    "Macro09 = no macro\r\n"
    "\r\n"
    "[Zorbin]\r\n"
    "PWadFocusItem = 0\r\n"
    "PMapFocusItem = 0\r\n"
    "IMapFocusItem = 0\r\n"
    "UseZEM = False\r\n"
    "SearchDrives = C\r\n"
    "RootDir = {ROOT}\r\n"
    "Doom1Dir = C:\\DOOM\r\n"
    "Doom1Exe = DOOM.EXE\r\n"
    "Doom2Dir = C:\\DOOM2\r\n"
    "Doom2Exe = DOOM2.EXE\r\n"
    "PauseScreen = False\r\n"
    "UseSelectedPwad = False\r\n"
    "\r\n"
    "[NetWork]\r\n"
    "DOOM1NetDriver = IPXSETUP.EXE\r\n"
    "DOOM2NetDriver = IPXSETUP.EXE\r\n"
    "Port = DEFAULT\r\n"
    "Players = 0\r\n"
    "DemoName = \r\n"
    "\r\n"
    "[Serial]\r\n"
    "DOOM1SerDriver = SERSETUP.EXE\r\n"
    "DOOM2SerDriver = SERSETUP.EXE\r\n"
    "ComPort = 0\r\n"
    "Mode = 0\r\n"
    "Uart8250 = 0\r\n"
    "Baud = 0\r\n"
    "IRQ = \r\n"
    "PortAddr = \r\n"
    "DemoName = \r\n"
    "\r\n"
    "[DoomEditor]\r\n"
    "EditorDir = C:\\DMAPEDIT\r\n"
    "EditorExe = DMAPEDIT.EXE\r\n"
    "DisableEdRunDlg = False\r\n"
    "AdditionalParams = \r\n"
    "PassFileName = True\r\n"
    "PassdSwitch = True\r\n";

// Comparing the whole file pins the order of sections and keys, the blank line before each header
// and the spacing around the equals sign. A new setting in the table has to be added to the
// expected text as well.
TEST_F(SettingsTest, FirstSaveIntoANewFileWritesTheWholeLayout) {
    Settings s = defaults();
    {
        IniIO ini(settingsFileName);
        EXPECT_TRUE(saveSettings(ini, s));
    }
    EXPECT_EQ(drive.readFile(settingsFileName), firstSaveOfDefaults);
}

// Some fields are saved in a form other than their memory text. A leading blank is enough for a
// port of " 12" to be written as DEFAULT and a PortAddr of " 3F8" as blank, and an empty RootDir
// becomes {ROOT}.
TEST_F(SettingsTest, SaveWritesTheSpecialForms) {
    Settings s = defaults();
    s.UseZEM = 1;
    s.programs.PauseScreen = 1;
    std::strcpy(s.RootDir, "");
    std::strcpy(s.Port, " 12");
    std::strcpy(s.IRQ, " ");
    std::strcpy(s.PortAddr, " 3F8");
    std::strcpy(s.Macro[3], "");
    {
        IniIO ini(settingsFileName);
        EXPECT_TRUE(saveSettings(ini, s));
    }
    const std::string file = drive.readFile(settingsFileName);
    // The line ends on both sides make the match cover a whole line, so "IRQ = " cannot be found
    // inside a line that goes on with a value.
    for (const char* line : {"\r\nRootDir = {ROOT}\r\n", "\r\nPort = DEFAULT\r\n", "\r\nIRQ = \r\n",
                             "\r\nPortAddr = \r\n", "\r\nMacro03 = \r\n", "\r\nUseZEM = True\r\n",
                             "\r\nPauseScreen = True\r\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << "missing line " << line;
    }
    // A blank IRQ or PortAddr is empty in memory afterwards; the port keeps its text.
    EXPECT_STREQ(s.IRQ, "");
    EXPECT_STREQ(s.PortAddr, "");
    EXPECT_STREQ(s.Port, " 12");

    // The way back is not an exact mirror: the empty RootDir returns as a backslash and the empty
    // macro as "no macro", the forms that a load gives them.
    Settings reloaded = scribbled();
    IniIO ini(settingsFileName);
    loadSettings(ini, reloaded);
    EXPECT_STREQ(reloaded.RootDir, "\\");
    EXPECT_STREQ(reloaded.Port, "");
    EXPECT_STREQ(reloaded.IRQ, "");
    EXPECT_STREQ(reloaded.Macro[3], "no macro");
}

TEST_F(SettingsTest, RatingsAreNeverWrittenBySave) {
    // Keys count from 1 and the array from 0, so OpponentRating2 is element 1.
    drive.writeFile(settingsFileName, "[PhoneBook]\r\nOpponentRating2 = Old text\r\n");
    Settings s = scribbled();
    {
        IniIO ini(settingsFileName);
        // Load and save use the same IniIO, so the save has the old rating line at hand and must
        // leave it as it is.
        loadSettings(ini, s);
        EXPECT_STREQ(s.OpponentRating[1], "Old text");
        std::strcpy(s.OpponentRating[1], "Changed in memory");
        EXPECT_TRUE(saveSettings(ini, s));
    }
    const std::string file = drive.readFile(settingsFileName);
    // The old line survives, the changed text does not reach the file, and no line is added for a
    // rating that the file lacked.
    EXPECT_NE(file.find("OpponentRating2 = Old text\r\n"), std::string::npos);
    EXPECT_EQ(file.find("Changed in memory"), std::string::npos);
    EXPECT_EQ(file.find("OpponentRating1"), std::string::npos);

    Settings reloaded = scribbled();
    IniIO ini(settingsFileName);
    loadSettings(ini, reloaded);
    EXPECT_STREQ(reloaded.OpponentRating[1], "Old text");
}

// Every saved setting changed from its default, texts at their longest.
Settings everythingChanged() {
    Settings s = defaults();
    int n = 0;
    for (const SettingInfo& info : settingTable()) {
        // The running number varies the texts, so that two fields swapped by a save or load would
        // show. Number 12, for instance, gives '2' followed by a run of 'M'.
        ++n;
        void* field = info.field(s);
        if (info.kind == SettingKind::text) {
            std::string value(static_cast<size_t>(info.size - 1), static_cast<char>('A' + n % 26));
            value[0] = static_cast<char>('0' + n % 10);
            // Copies the terminator too, which fills the field to its last byte: size - 1
            // characters and one zero.
            std::memcpy(field, value.c_str(), value.size() + 1);
        } else {
            // A boolean becomes the opposite of its default. An integer takes its upper limit,
            // such as 4 for Skill, whose default is 3; where the limit is 32767 it takes 250. The
            // value has to lie within the setting's range, or the load would replace it with the
            // default.
            int16_t value = info.kind == SettingKind::boolean
                                ? static_cast<int16_t>(info.numberDefault == 0 ? 1 : 0)
                                : static_cast<int16_t>(info.high == 32767 ? 250 : info.high);
            std::memcpy(field, &value, sizeof value);
        }
    }
    return s;
}

// Saves a record that differs from the defaults and loads it into a scribbled one, so a setting
// dropped on either way shows up as a default or as filler.
TEST_F(SettingsTest, SaveLoadRoundTripKeepsEverySavedSetting) {
    Settings saved = everythingChanged();
    {
        IniIO ini(settingsFileName);
        EXPECT_TRUE(saveSettings(ini, saved));
    }
    Settings loaded = scribbled();
    {
        IniIO ini(settingsFileName);
        loadSettings(ini, loaded);
    }
    // The rating texts are the phone book's: a save leaves them out.
    Settings expected = saved;
    // The new file holds no rating lines, so the load gives the default ratings; the expectation
    // has to follow, because everythingChanged altered those texts too.
    for (int i = 0; i < ratingCount; ++i)
        std::strcpy(expected.OpponentRating[i], defaults().OpponentRating[i]);
    expectSameLoadedSettings(loaded, expected);
}

// The first save may tidy the lines it rewrites, but it has to reach a stable form: loading that
// file and saving again must give identical bytes.
TEST_F(SettingsTest, LoadSaveLoadOfAnExistingFileChangesNothing) {
    // A file with comments and settings in a layout of its own.
    const std::string handWritten =
        "; my settings\r\n"
        "[Zorbin]\r\n"
        "RootDir=\\GAMES   ; where the search starts\r\n"
        "SearchDrives = CD\r\n"
        "UseZEM = True\r\n"
        "\r\n"
        "[GameSettings]\r\n"
        "Skill = 2\r\n"
        "DoomMode = 1\r\n"
        "\r\n"
        "[ChatMacros]\r\n"
        "Macro05 = Got you [again]!\r\n"
        "Macro06 = second\r\n";
    drive.writeFile(settingsFileName, handWritten);
    Settings first = scribbled();
    {
        IniIO ini(settingsFileName);
        loadSettings(ini, first);
        // The load does not take UseZEM from the file, so it is set here, and again before the
        // second save, to keep the file's True.
        first.UseZEM = 1;
        EXPECT_TRUE(saveSettings(ini, first));
    }
    const std::string afterFirstSave = drive.readFile(settingsFileName);
    // Searching backwards from position 0 tests for a prefix. The comment at the top and the
    // header stay, while the RootDir line loses its trailing comment and gets a blank after the
    // equals sign.
    EXPECT_EQ(afterFirstSave.rfind("; my settings\r\n[Zorbin]\r\nRootDir= \\GAMES\r\n", 0), 0u)
        << afterFirstSave;

    Settings second = scribbled();
    {
        IniIO ini(settingsFileName);
        loadSettings(ini, second);
        second.UseZEM = 1;
        EXPECT_TRUE(saveSettings(ini, second));
    }
    expectSameLoadedSettings(first, second);
    EXPECT_STREQ(second.RootDir, "\\GAMES");
    // Brackets inside a value must not be taken for a section header, which would also hide
    // Macro06 on the next line.
    EXPECT_STREQ(second.Macro[5], "Got you [again]!");
    EXPECT_STREQ(second.Macro[6], "second");
    EXPECT_EQ(second.choices.DoomMode, 1);
    EXPECT_EQ(drive.readFile(settingsFileName), afterFirstSave)
        << "a second save of the same settings must write the same bytes";
}

TEST_F(SettingsTest, SaveReportsAFileThatCannotBeWritten) {
    drive.writeFile(settingsFileName, "[GameSettings]\r\nSkill = 1\r\n");
    // Leaves read permission alone, so the load works and the write is refused. This relies on the
    // host enforcing the permission for the user who runs the tests.
    std::filesystem::permissions(drive.host(settingsFileName), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    Settings s = defaults();
    {
        IniIO ini(settingsFileName);
        EXPECT_FALSE(saveSettings(ini, s));
    }
    // Write permission returns before the fixture removes the drive, since some hosts do not
    // delete a read-only file. EXPECT_FALSE above lets the test go on after a failure, so this
    // line is still reached.
    std::filesystem::permissions(drive.host(settingsFileName), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    EXPECT_EQ(drive.readFile(settingsFileName), "[GameSettings]\r\nSkill = 1\r\n");
    EXPECT_EQ(s.choices.Skill, 3) << "the settings in memory stay as they were";
}

// Covers the functions that take no arguments and work on the process-wide record and the fixed
// file name.
TEST_F(SettingsTest, ProcessSettingsGoThroughZorbinIniInTheCurrentDirectory) {
    resetToDefaults(settings());
    std::strcpy(settings().SearchDrives, "CDE");
    settings().choices.Episode = 2;
    EXPECT_TRUE(saveSettingsFile());
    EXPECT_NE(drive.readFile(settingsFileName).find("SearchDrives = CDE\r\n"), std::string::npos);
    // Wipes the saved values from memory, so that the checks below can pass only if the load
    // brings them back from the file.
    resetToDefaults(settings());
    loadSettingsFile();
    EXPECT_STREQ(settings().SearchDrives, "CDE");
    EXPECT_EQ(settings().choices.Episode, 2);
    // The record outlives this test, and the table test below expects it to hold the defaults when
    // both run in one process.
    resetToDefaults(settings());
}

// Comparing addresses shows that the lookup returns this very row; of two rows with the same
// section and key, one would fail. No drive is needed, as no file is touched.
TEST(SettingsTable, EveryKeyOnceAndTheProcessInstanceStartsAsDefaults) {
    for (const SettingInfo& info : settingTable()) {
        EXPECT_EQ(findSetting(info.section, info.key), &info) << info.section << "/" << info.key;
    }
    EXPECT_EQ(settings().choices.Skill, 3);
    EXPECT_STREQ(settings().RootDir, "\\");
    EXPECT_STREQ(settings().Macro[9], "no macro");
    EXPECT_EQ(settings().UseZEM, 0);
}

}  // namespace
