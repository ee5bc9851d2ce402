// The real programs in a terminal (tmux) on a machine whose host names are
// full of shell syntax: the front end's own directory, the game's, the
// editor's, the WAD directories and the PWADs (see hostile_names.h). The
// machine is started as a person starts it ("dosmachine run --once" with
// ZORBIN.EXE typed), through the command interpreter.
//
// On it: a rescan lists every PWAD under its DOS name; a description file
// is written beside one (and an existing one edited); one is trashed (its
// bytes whole in the trashcan); the editor runs on one and the game on
// others (the selected PWAD, and a replaced map through the combined WAD),
// under the batch method (ZORB-IN.BAT through the command interpreter) and
// under the loader driver (ZEM.RSP), the engine and the editor being a
// recorder that notes its argv; the loading method is switched both ways;
// the DOS shell echoes a typed line; and one real engine run plays the map
// of a PWAD at such a path. Each recorded path must be the host file
// itself, byte for byte. Afterwards no canary may exist: nothing was ever
// handed to a shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/tui/tests/core_tmux_pane.h"
#include "tests/fixtures/stat_dump.h"
#include "tests/hardening/shell_names/hostile_names.h"

#ifndef SHELL_NAMES_RECORDER
#error "SHELL_NAMES_RECORDER must name the argument recorder program"
#endif

namespace {

namespace fs = std::filesystem;
using tui::testing::TmuxPane;
using wadfix::levelTotals;
using wadfix::totalsOnly;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A text with its line feeds shown, for failure messages.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : c == '\0' ? std::string("|") : std::string(1, c);
    return out;
}

struct Pwad {
    std::string host;  // host path
    std::string dos;   // DOS path, as the machine shows it
    std::string bytes;
};

struct ShellNamesRoadTest : ::testing::Test {
    std::string bin = tui::testing::binDir();
    std::string root, machine, driveC, home, tools;
    std::string frontEndHost, gameHost, editorHost;
    std::string frontEndDos, gameDos, editorDos;
    std::vector<Pwad> pwads;

    void SetUp() override {
        if (!tui::testing::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/zorbin-shell-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        machine = root + "/machine";
        driveC = root + "/c";
        home = root + "/home";
        tools = root + "/tools";
        for (const std::string& dir : {machine, driveC, home, tools}) fs::create_directories(dir);
        frontEndHost = driveC + "/" + shellnames::frontEndDir;
        gameHost = driveC + "/" + shellnames::gameDir;
        editorHost = driveC + "/" + shellnames::editorDir;

        const struct {
            const char* program;
            std::string to;
        } installs[] = {
            {"COMMAND.COM", driveC + "/DOS/COMMAND.COM"},   {"ZORBIN.EXE", frontEndHost + "/ZORBIN.EXE"},
            {"ZEM.DRV", frontEndHost + "/ZEM.DRV"},         {"MOLTRAKE.EXE", frontEndHost + "/MOLTRAKE.EXE"},
            {"DOOM.EXE", gameHost + "/DOOM.EXE"},           {"DMAPEDIT.EXE", editorHost + "/DMAPEDIT.EXE"},
        };
        for (const auto& install : installs) {
            ASSERT_TRUE(shellnames::installProgram(bin + "/" + install.program, install.to)) << install.to;
        }
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, tools + "/engine"));
        ASSERT_TRUE(shellnames::installProgram(SHELL_NAMES_RECORDER, tools + "/editor"));
        ASSERT_TRUE(writeFile(tools + "/iwad.wad", wadmaker::WadBuilder("IWAD").map("E1M1").bytes()));
        ASSERT_TRUE(writeFile(gameHost + "/DEFAULT.CFG", "chatmacro0 \"No\"\n"));
        for (const std::string& path : shellnames::pwadPaths()) {
            Pwad pwad;
            pwad.host = driveC + "/" + path;
            pwad.bytes = shellnames::pwadBytes(path);
            fs::create_directories(fs::path(pwad.host).parent_path());
            ASSERT_TRUE(writeFile(pwad.host, pwad.bytes)) << pwad.host;
            pwads.push_back(pwad);
        }
        ASSERT_TRUE(writeFile(machine + "/MACHINE.CFG",
                              "drive C = " + driveC + "\npath = C:\\DOS\nengine = " + tools +
                                  "/engine\niwad.doom = " + tools + "/iwad.wad\niwad.doom2 = " + tools +
                                  "/iwad.wad\neditor = " + tools + "/editor\n"
                                  // The stand-in takes what chocolate-doom takes, and needs no display.
                                  "engine.profile = chocolate-doom\nengine.env = SDL_VIDEODRIVER=dummy\n"));

        // The DOS names, as the machine gives them (and keeps them).
        ASSERT_EQ(dos::useMachine(machine), dos::errNone);
        frontEndDos = shellnames::dosPathOf(frontEndHost);
        gameDos = shellnames::dosPathOf(gameHost);
        editorDos = shellnames::dosPathOf(editorHost);
        for (Pwad& pwad : pwads) {
            pwad.dos = shellnames::dosPathOf(pwad.host);
            ASSERT_FALSE(pwad.dos.empty()) << shown(pwad.host);
        }
        ASSERT_FALSE(frontEndDos.empty());
        ASSERT_FALSE(gameDos.empty());
        ASSERT_FALSE(editorDos.empty());
        // The start command goes through the pane's shell: the front end's
        // DOS directory must hold nothing that shell would take.
        ASSERT_EQ(frontEndDos.find_first_of("$`'\"&|;"), std::string::npos) << frontEndDos;

        ASSERT_TRUE(writeFile(frontEndHost + "/ZORBIN.INI", settingsText(false)));
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }

    std::string settingsText(bool driverMethod) const {
        return "[GameSettings]\r\nDoomMode = 0\r\n"
               "[Zorbin]\r\nSearchDrives = C\r\nDoom1Dir = " + gameDos + "\r\nDoom1Exe = DOOM.EXE\r\n"
               "PauseScreen = False\r\nUseSelectedPwad = True\r\nUseZEM = " + (driverMethod ? "True" : "False") +
               "\r\n[DoomEditor]\r\nEditorDir = " + editorDos + "\r\nEditorExe = DMAPEDIT.EXE\r\n"
               "PassFileName = True\r\nDisableEdRunDlg = True\r\nAdditionalParams = \r\n";
    }

    // The machine started as a person starts it, HOME and CANARY in our
    // directory. The pane's shell takes each doubled backslash as one.
    std::string startCommand() const {
        std::string cwd;
        for (char c : frontEndDos) cwd += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return "env HOME=" + home + " CANARY=" + root + "/canary " + bin + "/dosmachine run --machine " + machine +
               " --cwd " + cwd + " --type ZORBIN.EXE --once";
    }

    // The recorder's note of its last start, split; empty until it ran.
    std::vector<std::string> waitForRecord(const std::string& recorder) const {
        const std::string path = tools + "/" + recorder + ".argv";
        for (int i = 0; i < 400 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return shellnames::splitRecord(readFile(path));
    }

    // The rows of the PWAD list as the screen shows them, in order: each
    // PWAD's DOS name without ".WAD" is looked for on the screen.
    static int rowOf(TmuxPane& pane, const std::string& name) {
        std::istringstream lines(pane.screen());
        std::string line;
        for (int y = 0; std::getline(lines, line); ++y) {
            if (line.find(" " + name + " ") != std::string::npos) return y;
        }
        return -1;
    }
    // Focuses the PWAD `name` in the PWAD list (which must have the focus):
    // Home, then down until its row is the focused one.
    static void focusPwad(TmuxPane& pane, const std::vector<std::string>& sortedNames, const std::string& name) {
        pane.keys("Home");
        for (const std::string& other : sortedNames) {
            if (other == name) return;
            pane.keys("Down");
        }
    }

    std::string baseName(const Pwad& pwad) const {
        std::string name = shellnames::dosName(pwad.dos);
        return name.substr(0, name.size() - 4);
    }
    std::vector<std::string> sortedNames() const {
        std::vector<std::string> names;
        for (const Pwad& pwad : pwads) names.push_back(baseName(pwad));
        std::sort(names.begin(), names.end());
        return names;
    }

    // No canary anywhere; and, unless the real engine ran (it keeps its
    // own files there), nothing in HOME either.
    void expectNoCanary(bool homeStaysEmpty = true) const {
        const std::vector<std::string> found = shellnames::canaries(root);
        EXPECT_TRUE(found.empty()) << "a shell ran a name: " << shown(found.empty() ? "" : found.front());
        if (!homeStaysEmpty) return;
        for (const auto& entry : fs::directory_iterator(home)) ADD_FAILURE() << "left in HOME: " << entry.path();
    }
};

// The front end started, its first rescan taken as offered: every PWAD
// is listed. Leaves the front end running.
void rescanFirst(TmuxPane& pane, const std::string& lastName) {
    // No PWAD.LST yet: the empty list's note, then the rescan's drives.
    ASSERT_TRUE(pane.waitFor("No PWAD files were found")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Drive(s) to search")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor(lastName)) << pane.screen();
}

// Waits for the front end to be back after a run: its PWAD list's hint,
// after the recorder has noted its start.
void waitForFrontEnd(TmuxPane& pane) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(pane.waitFor("Select a PWAD")) << pane.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void quit(TmuxPane& pane) {
    pane.keys("M-x");
    EXPECT_EQ(pane.exitCode(), 0) << pane.screen();
}

TEST_F(ShellNamesRoadTest, RescanListsEveryPwadUnderItsDosName) {
    const std::vector<std::string> names = sortedNames();
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        const std::string screen = pane.screen();
        for (const std::string& name : names) EXPECT_NE(rowOf(pane, name), -1) << name << "\n" << screen;
        quit(pane);
    }
    // Each PWAD under its DOS directory and DOS name, as the machine shows
    // them; nothing else.
    const std::string list = readFile(frontEndHost + "/PWAD.LST");
    std::map<std::string, std::string> listed;  // DOS path -> its PWAD line
    std::string directory;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << shown(list);
        line.pop_back();
        if (line.size() > 1 && line[1] == ':') {
            directory = line;
        } else if (line[0] != '>') {
            listed[directory + "\\" + line.substr(0, line.find(' ')) + ".WAD"] = line;
        }
    }
    EXPECT_EQ(listed.size(), pwads.size()) << shown(list);
    for (const Pwad& pwad : pwads) {
        ASSERT_EQ(listed.count(pwad.dos), 1u) << pwad.dos << "\n" << shown(list);
        EXPECT_EQ(listed[pwad.dos].substr(listed[pwad.dos].find(' ') + 1, std::to_string(pwad.bytes.size()).size()),
                  std::to_string(pwad.bytes.size()))
            << listed[pwad.dos];
    }
    expectNoCanary();
}

TEST_F(ShellNamesRoadTest, DescriptionFileAndTrashReachTheirPwads) {
    const std::vector<std::string> names = sortedNames();
    const Pwad& described = pwads[1];  // in the deepest directory
    const Pwad& trashed = pwads[8];    // in the directory with line feeds
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());

        focusPwad(pane, names, baseName(described));
        pane.keys("M-f");
        pane.keys("d");
        ASSERT_TRUE(pane.waitFor("Create Pwad Description File")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Select a PWAD")) << pane.screen();

        focusPwad(pane, names, baseName(trashed));
        pane.keys("DC");
        ASSERT_TRUE(pane.waitFor("Create it?")) << pane.screen();
        pane.keys("Enter");
        for (int i = 0; i < 200 && fs::exists(trashed.host); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        quit(pane);
    }
    // The description lies beside its PWAD, in the same host directory,
    // under the PWAD's DOS name.
    const std::string description =
        fs::path(described.host).parent_path().string() + "/" + baseName(described) + ".PDF";
    EXPECT_NE(readFile(description).find("[AuthorInfo]"), std::string::npos) << shown(description);
    for (const Pwad& pwad : pwads) EXPECT_EQ(readFile(pwad.host).empty(), &pwad == &trashed) << shown(pwad.host);

    // The trashed PWAD lives whole in the trashcan below the front end's
    // own directory, with its DOS directory and name in the header.
    std::vector<fs::path> trash;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(frontEndHost + "/TRASH", ignored)) trash.push_back(entry.path());
    ASSERT_EQ(trash.size(), 1u);
    const std::string bytes = readFile(trash[0].string());
    ASSERT_EQ(bytes.size(), 283 + trashed.bytes.size());
    EXPECT_EQ(bytes.substr(0, 11), "ZORBINTRASH");
    EXPECT_EQ(std::string(bytes.c_str() + 11), shellnames::dosParent(trashed.dos));
    // The name field holds 12 characters; a 12-character name fills it.
    const std::string nameField = bytes.substr(267, 12);
    EXPECT_EQ(nameField.substr(0, nameField.find('\0')), shellnames::dosName(trashed.dos));
    EXPECT_TRUE(bytes.substr(283) == trashed.bytes);
    EXPECT_FALSE(fs::exists(trashed.host));
    expectNoCanary();
}

// A description already there under a host name of the same kind as its
// PWAD's: DOS shows both under the same alias stem, so the dialog edits
// that very file and makes no other.
// A PWAD gone since the rescan is refused with a message that names it by
// its DOS path, every character as it stands ("%", "~", "$", quotes).
TEST_F(ShellNamesRoadTest, APwadGoneSinceTheRescanIsRefusedByItsName) {
    const std::vector<std::string> names = sortedNames();
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        // Made first so that its question does not come between.
        fs::create_directories(frontEndHost + "/TRASH");
        for (const Pwad* gone : {&pwads[4], &pwads[7]}) {
            ASSERT_TRUE(fs::remove(gone->host));
            focusPwad(pane, names, baseName(*gone));
            pane.keys("DC");
            ASSERT_TRUE(pane.waitFor("Could not find file")) << pane.screen();
            // The box may break the text between words, never inside the path.
            EXPECT_NE(pane.screen().find("[" + gone->dos + "]."), std::string::npos) << gone->dos << "\n"
                                                                                       << pane.screen();
            pane.keys("Enter");
            ASSERT_TRUE(pane.waitFor("Select a PWAD")) << pane.screen();
        }
        quit(pane);
    }
    std::error_code ignored;
    EXPECT_TRUE(fs::is_empty(frontEndHost + "/TRASH", ignored));
    expectNoCanary();
}

TEST_F(ShellNamesRoadTest, AnExistingDescriptionUnderSuchANameIsEdited) {
    const std::vector<std::string> names = sortedNames();
    const Pwad& described = pwads[0];
    const std::string hostDescription = described.host.substr(0, described.host.size() - 4) + ".pdf";
    ASSERT_TRUE(writeFile(hostDescription, "[AuthorInfo]\r\nAuthor = Shell Tester\r\n"));
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        focusPwad(pane, names, baseName(described));
        pane.keys("M-f");
        pane.keys("d");
        ASSERT_TRUE(pane.waitFor("Edit Pwad Description File")) << pane.screen();
        EXPECT_NE(pane.screen().find("Shell Tester"), std::string::npos) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Select a PWAD")) << pane.screen();
        quit(pane);
    }
    const std::string text = readFile(hostDescription);
    EXPECT_NE(text.find("Author = Shell Tester"), std::string::npos) << text;
    EXPECT_NE(text.find("[FileInfo]"), std::string::npos) << text;
    std::vector<std::string> descriptions;
    for (const auto& entry : fs::directory_iterator(fs::path(described.host).parent_path())) {
        if (entry.path().extension() == ".pdf" || entry.path().extension() == ".PDF") {
            descriptions.push_back(entry.path().string());
        }
    }
    EXPECT_EQ(descriptions, std::vector<std::string>{hostDescription});
    expectNoCanary();
}

TEST_F(ShellNamesRoadTest, EditorAndGameUnderTheBatchMethodGetTheHostFiles) {
    const std::vector<std::string> names = sortedNames();
    const Pwad& edited = pwads[7];   // quotes, blanks, "*" and "?"
    const Pwad& played = pwads[2];   // "&", in the deepest directory
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());

        focusPwad(pane, names, baseName(edited));
        pane.keys("M-a");
        const std::vector<std::string> editor = waitForRecord("editor");
        ASSERT_FALSE(editor.empty()) << pane.screen();
        EXPECT_EQ(editor, (std::vector<std::string>{editorHost, tools + "/editor", "-iwad", tools + "/iwad.wad",
                                                    edited.host}))
            << shown(readFile(tools + "/editor.argv"));
        EXPECT_EQ(readFile(frontEndHost + "/ZORB-IN.BAT"),
                  "@echo off\r\nC:\r\ncd " + editorDos + "\r\n DMAPEDIT.EXE " + edited.dos + " \r\nC:\r\ncd " +
                      frontEndDos + "\r\nMOLTrake\r\n");
        waitForFrontEnd(pane);

        focusPwad(pane, names, baseName(played));
        pane.keys("M-g");
        const std::vector<std::string> engine = waitForRecord("engine");
        ASSERT_FALSE(engine.empty()) << pane.screen();
        EXPECT_EQ(engine, (std::vector<std::string>{gameHost, tools + "/engine", "-iwad", tools + "/iwad.wad",
                                                    "-config", gameHost + "/DEFAULT.CFG", "-savedir", gameHost,
                                                    "-warp", "1", "1", "-skill", "4", "-file", played.host}))
            << shown(readFile(tools + "/engine.argv"));
        EXPECT_EQ(readFile(frontEndHost + "/ZORB-IN.BAT"),
                  "@echo off\r\nC:\r\ncd " + gameDos + "\r\nDOOM.EXE @" + frontEndDos + "\\ZORBIN.RSP\r\nC:\r\ncd " +
                      frontEndDos + "\r\nMOLTrake\r\n");
        EXPECT_EQ(readFile(frontEndHost + "/ZORBIN.RSP"), "-warp 1 1\r\n-skill 4\r\n-file " + played.dos + "\r\n");
        waitForFrontEnd(pane);
        quit(pane);
    }
    expectNoCanary();
}

// A replaced map: the combined WAD is built in the front end's own
// directory from the PWAD's DOS path, and the game gets its host path.
TEST_F(ShellNamesRoadTest, ReplacedMapReachesTheGameThroughTheCombinedWad) {
    const std::vector<std::string> names = sortedNames();
    const Pwad& chosen = pwads[0];  // "$(...)" in a directory with ";"
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        focusPwad(pane, names, baseName(chosen));
        // To its map list, to the IWAD map list on the first slot, RePlace.
        pane.keys("Tab");
        pane.keys("Tab");
        pane.keys("M-p");
        ASSERT_TRUE(pane.waitFor(">> " + baseName(chosen))) << pane.screen();
        pane.keys("M-g");
        const std::vector<std::string> engine = waitForRecord("engine");
        ASSERT_FALSE(engine.empty()) << pane.screen();
        EXPECT_EQ(engine, (std::vector<std::string>{gameHost, tools + "/engine", "-iwad", tools + "/iwad.wad",
                                                    "-config", gameHost + "/DEFAULT.CFG", "-savedir", gameHost,
                                                    "-warp", "1", "1", "-skill", "4", "-file",
                                                    frontEndHost + "/ZORBIN.WAD"}))
            << shown(readFile(tools + "/engine.argv"));
        EXPECT_EQ(readFile(frontEndHost + "/ZORBIN.RSP"),
                  "-warp 1 1\r\n-skill 4\r\n-file " + frontEndDos + "\\ZORBIN.WAD\r\n");
        // The chosen map, as the PWAD holds it, under the slot's marker.
        wadmaker::WadContents combined, source;
        std::string error;
        ASSERT_TRUE(wadmaker::readWad(frontEndHost + "/ZORBIN.WAD", combined, error)) << error;
        ASSERT_TRUE(wadmaker::readWad(chosen.host, source, error)) << error;
        const int marker = wadmaker::findLump(combined, "E1M1");
        ASSERT_GE(marker, 0);
        EXPECT_EQ(wadmaker::mapLumps(combined, marker).size(),
                  wadmaker::mapLumps(source, wadmaker::findLump(source, "E1M1")).size());
        waitForFrontEnd(pane);
        ASSERT_TRUE(pane.waitFor(">> " + baseName(chosen))) << pane.screen();
        quit(pane);
    }
    expectNoCanary();
}

// The DOS shell in the front end's directory: its prompt is the DOS name,
// a typed line full of shell syntax is only echoed, and EXIT comes back.
TEST_F(ShellNamesRoadTest, DosShellInSuchADirectoryTakesTypedLinesLiterally) {
    const std::vector<std::string> names = sortedNames();
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        pane.keys("M-s");
        ASSERT_TRUE(pane.waitFor("Type Exit to return to ZORBIN")) << pane.screen();
        ASSERT_TRUE(pane.waitFor(frontEndDos + ">")) << pane.screen();
        // Sent as bytes, so no shell of the test's own sees the line either.
        pane.bytes("echo $(touch $CANARY.s1) `touch $CANARY.s2` ; touch $CANARY.s3 %PATH% %1\r");
        // The echoed text on a line of its own, below the typed one.
        ASSERT_TRUE(pane.waitFor("\n$(touch $CANARY.s1) `touch $CANARY.s2` ; touch $CANARY.s3 %PATH% %1\n"))
            << pane.screen();
        pane.bytes("exit\r");
        waitForFrontEnd(pane);
        quit(pane);
    }
    expectNoCanary();
}

TEST_F(ShellNamesRoadTest, EditorAndGameUnderTheDriverGetTheHostFiles) {
    const std::vector<std::string> names = sortedNames();
    const Pwad& played = pwads[3];   // "|" in a directory named %1
    const Pwad& edited = pwads[4];   // %PATH% in a directory named %1
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        quit(pane);
    }
    ASSERT_TRUE(writeFile(frontEndHost + "/ZORBIN.INI", settingsText(true)));
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        // The switch renames the programs in the front end's directory; the
        // reload stub starts the driver, and it the front end.
        ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Press any key")) << pane.screen();
        pane.keys("Space");
        waitForFrontEnd(pane);

        focusPwad(pane, names, baseName(played));
        pane.keys("M-g");
        const std::vector<std::string> engine = waitForRecord("engine");
        ASSERT_FALSE(engine.empty()) << pane.screen();
        EXPECT_EQ(engine, (std::vector<std::string>{gameHost, tools + "/engine", "-iwad", tools + "/iwad.wad",
                                                    "-config", gameHost + "/DEFAULT.CFG", "-savedir", gameHost,
                                                    "-warp", "1", "1", "-skill", "4", "-file", played.host}))
            << shown(readFile(tools + "/engine.argv"));
        EXPECT_EQ(readFile(frontEndHost + "/ZEM.RSP"),
                  gameDos + "\\\r\nDOOM.EXE\r\n@" + frontEndDos + "\\ZORBIN.RSP\r\n");
        waitForFrontEnd(pane);

        focusPwad(pane, names, baseName(edited));
        pane.keys("M-a");
        const std::vector<std::string> editor = waitForRecord("editor");
        ASSERT_FALSE(editor.empty()) << pane.screen();
        EXPECT_EQ(editor, (std::vector<std::string>{editorHost, tools + "/editor", "-iwad", tools + "/iwad.wad",
                                                    edited.host}))
            << shown(readFile(tools + "/editor.argv"));
        EXPECT_EQ(readFile(frontEndHost + "/ZEM.RSP"), editorDos + "\\\r\nDMAPEDIT.EXE\r\n" + edited.dos + " \r\n");
        waitForFrontEnd(pane);
        quit(pane);
    }
    EXPECT_EQ(readFile(frontEndHost + "/ZORBIN.EXE"), readFile(bin + "/ZEM.DRV"));
    EXPECT_EQ(readFile(frontEndHost + "/ZORBIN.BIN"), readFile(bin + "/ZORBIN.EXE"));

    // And back to the batch method: the switch batch renames the programs
    // again in the front end's directory.
    ASSERT_TRUE(writeFile(frontEndHost + "/ZORBIN.INI", settingsText(false)));
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        ASSERT_TRUE(pane.waitFor("Press [ENTER] to initiate changes")) << pane.screen();
        pane.keys("Enter");
        ASSERT_TRUE(pane.waitFor("Press any key")) << pane.screen();
        pane.keys("Space");
        waitForFrontEnd(pane);
        quit(pane);
    }
    EXPECT_EQ(readFile(frontEndHost + "/ZORBIN.EXE"), readFile(bin + "/ZORBIN.EXE"));
    EXPECT_EQ(readFile(frontEndHost + "/ZEM.DRV"), readFile(bin + "/ZEM.DRV"));
    EXPECT_FALSE(fs::exists(frontEndHost + "/ZORBIN.BIN"));
    expectNoCanary();
}

// One real game: the engine itself, headless, plays a short timed demo on
// the PWAD at a path full of shell syntax (freedoom's E1M2 as its E1M1),
// and the totals it writes are those of that map.
TEST_F(ShellNamesRoadTest, TheRealEngineLoadsThePwadFromItsHostPath) {
    const char* const engine = "/usr/games/chocolate-doom";
    const char* const doomIwad = "/usr/share/games/doom/freedoom1.wad";
    if (!fs::exists(engine) || !fs::exists(doomIwad)) GTEST_SKIP() << "chocolate-doom or freedoom missing";
    const Pwad& played = pwads[9];  // "&" in a directory with line feeds
    std::string reason;
    ASSERT_TRUE(wadmaker::copyMaps(doomIwad, {{"E1M2", "E1M1"}}, played.host, reason)) << reason;
    ASSERT_TRUE(writeFile(machine + "/MACHINE.CFG",
                          "drive C = " + driveC + "\npath = C:\\DOS\nengine = " + engine + "\niwad.doom = " +
                              doomIwad + "\nengine.timedemo = 1\nengine.quiet = 1\n"
                              "engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy\n"
                              "engine.args = -nogui -nosound\neditor = " + tools + "/editor\n"));
    const std::vector<std::string> names = sortedNames();
    std::string totals;
    {
        TmuxPane pane(startCommand(), "tmux-256color");
        rescanFirst(pane, names.back());
        focusPwad(pane, names, baseName(played));
        pane.keys("M-g");
        for (int i = 0; i < 1200 && levelTotals(readFile(machine + "/STATDUMP.TXT")).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        totals = levelTotals(readFile(machine + "/STATDUMP.TXT"));
        ASSERT_FALSE(totals.empty()) << pane.screen();
        waitForFrontEnd(pane);
        quit(pane);
    }
    // The IWAD's maps played by the machine's DOOM.EXE outside the front
    // end: the PWAD's map has the totals of freedoom's E1M2, not E1M1's.
    auto iwadTotals = [&](const std::string& map) {
        fs::remove(machine + "/STATDUMP.TXT");
        EXPECT_TRUE(writeFile(frontEndHost + "/PLAIN.RSP", "-warp 1 " + map + "\r\n-skill 4\r\n"));
        EXPECT_TRUE(writeFile(driveC + "/DOS/X.BAT", "@echo off\r\ncd " + gameDos + "\r\nDOOM.EXE @" + frontEndDos +
                                                         "\\PLAIN.RSP\r\n"));
        const std::string command = "cd '" + root + "' && env HOME=" + home + " ASAN_OPTIONS=detect_leaks=0 " + bin +
                                    "/dosmachine run --machine " + machine +
                                    " --cwd 'C:\\DOS' --type X.BAT --once < /dev/null > plain.out 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(root + "/plain.out");
        return levelTotals(readFile(machine + "/STATDUMP.TXT"));
    };
    const std::string chosen = iwadTotals("2");
    const std::string slot = iwadTotals("1");
    ASSERT_FALSE(chosen.empty() || slot.empty()) << readFile(root + "/plain.out");
    EXPECT_EQ(totals.substr(0, 4), "E1M1") << totals;
    EXPECT_EQ(totalsOnly(totals), totalsOnly(chosen)) << totals << " / " << chosen;
    EXPECT_NE(totalsOnly(totals), totalsOnly(slot)) << totals << " / " << slot;
    expectNoCanary(false);
}

}  // namespace
