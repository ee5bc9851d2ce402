// Every writer of the front end on a drive C: that is full: a small tmpfs
// filled so that the write in question cannot finish. Each case runs the
// real writer twice: on the full disk it must report failure with its
// message, leave the old files byte for byte and leave no half file under a
// real name; once the filler is gone the same call must succeed, and what
// it writes must be bigger than the room the full disk had (so the fill was
// really short of it).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/application.h"
#include "app/ui/list_views.h"
#include "app/ui/main_window.h"
#include "catalogue/pwad_catalogue.h"
#include "core/settings.h"
#include "dialogs/phone_book.h"
#include "dialogs/trashcan.h"
#include "fileio/ini_io.h"
#include "launch/chat_macros.h"
#include "launch/combined_wad.h"
#include "launch/launch_batch.h"
#include "launch/response_file.h"
#include "launch/ui/editor_run.h"
#include "loader/process_request.h"
#include "platform/dos/dos.h"
#include "wadmaker/wad_maker.h"
#include "tests/hardening/disk_faults/disk_machine.h"

namespace {

using diskfault::DiskMachine;
using diskfault::oneMapPwad;
using diskfault::pwadOfSize;

// A settings file of three blocks: a save of it cannot fit into two.
std::string bigSettingsFile() {
    std::string text = "[GameSettings]\r\nSkill = 2\r\nEpisode = 1\r\n\r\n[Notes]\r\n";
    for (int line = 0; line < 120; ++line) {
        text += "; note " + std::to_string(line) + " " + std::string(70, 'n') + "\r\n";
    }
    text += "Kept = yes\r\n\r\n";
    return text;
}

// The game's configuration: `keptBytes` bytes of settings lines, then the
// ten macro lines the rewrite replaces.
std::string gameConfig(size_t keptBytes) {
    std::string text;
    for (int n = 0; text.size() < keptBytes; ++n) {
        text += "key_" + std::to_string(n) + "\t\t" + std::to_string(n * 7) + "\n";
    }
    // The last line padded or cut to end exactly at keptBytes.
    text.resize(keptBytes - 1, ' ');
    text += "\n";
    for (int n = 0; n < 10; ++n) text += "chatmacro" + std::to_string(n) + "\t\t\"old " + std::to_string(n) + "\"\n";
    return text;
}

// The header of a file: true when it claims no lump, as a half-built
// ZORBIN.WAD must (its real header is written last).
bool claimsNoLumps(const std::string& wad) {
    if (wad.size() < 12) return true;
    return wad.compare(4, 8, std::string(8, '\0')) == 0;
}

struct FullDiskTest;

struct FullDiskCase {
    const char* name;
    // Puts the old files in place (the disk still has room).
    std::function<void(FullDiskTest&)> prepare;
    // Runs the real writer; true when it reported success.
    std::function<bool(FullDiskTest&)> write;
    // Room left on C: for the run on the full disk.
    uint64_t leaveFree;
    // The one message box the failure shows; empty: none.
    std::string message;
    // Files of C: that must stay byte for byte when the write fails.
    std::vector<std::string> kept;
    // Files the failure may leave besides the old ones, by intent.
    std::vector<std::string> mayRemain;
    // The file the successful run writes; it must exceed leaveFree.
    std::string output;
    // More checks after the failure and after the success.
    std::function<void(FullDiskTest&)> afterFailure;
    std::function<void(FullDiskTest&)> afterSuccess;
};

// Test names and failure reports show the case by its name.
void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

struct FullDiskTest : DiskMachine, ::testing::WithParamInterface<FullDiskCase> {};

const std::string diskFullText = std::string("BasicFileIO: ") + dos::errorMessage(dos::errDiskFull);

std::vector<FullDiskCase> cases() {
    std::vector<FullDiskCase> all;

    all.push_back({
        "SettingsSavedAtExit",
        [](FullDiskTest& t) {
            t.put("ZORBIN.INI", bigSettingsFile());
            t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
            ASSERT_GE(rescanCatalogue(modeDoom, "D", "\\", nullptr), 1);
            freeCatalogue();
        },
        [](FullDiskTest& t) { return t.exitApplication(); },
        8192,
        settingsNotSavedMessage,
        {"ZORBIN.INI", "PWAD.LST"},
        {},
        "ZORBIN.INI",
        nullptr,
        [](FullDiskTest& t) {
            const std::string saved = t.read("ZORBIN.INI");
            EXPECT_NE(saved.find("Kept = yes"), std::string::npos);
            EXPECT_NE(saved.find("[DoomEditor]"), std::string::npos);
        },
    });

    all.push_back({
        "SettingsStoreSave",
        [](FullDiskTest& t) { t.put("ZORBIN.INI", bigSettingsFile()); },
        [](FullDiskTest&) {
            IniIO ini("ZORBIN.INI");
            EXPECT_EQ(ini.writeString("GameSettings", "Skill", "4"), 1);
            const int32_t written = ini.save();
            if (written < 0) {
                EXPECT_EQ(ini.errorCode, dos::errDiskFull);
                EXPECT_EQ(ini.modified, 1);
            }
            return written > 0;
        },
        8192,
        "",
        {"ZORBIN.INI"},
        {},
        "ZORBIN.INI",
        nullptr,
        [](FullDiskTest&) {
            IniIO ini("ZORBIN.INI");
            EXPECT_EQ(ini.readInt("GameSettings", "Skill", 0), 4);
        },
    });

    all.push_back({
        "PwadListRescan",
        [](FullDiskTest& t) {
            t.putPwad("WADS/P000.WAD", oneMapPwad(100), 'D');
            t.catalogueAndWindow("D");
            // Ninety-nine more, of ten maps each: the new list takes four blocks.
            for (int n = 1; n < 100; ++n) {
                wadmaker::WadBuilder wad;
                for (int map = 1; map <= 9; ++map) wad.map("E1M" + std::to_string(map));
                wad.map("E2M1");
                char name[32];
                std::snprintf(name, sizeof name, "WADS/P%03d.WAD", n);
                t.putPwad(name, wad, 'D');
            }
        },
        [](FullDiskTest& t) { return t.window->rescanDrives("D") == 100; },
        8192,
        "PWAD.LST could not be written.\n" + diskFullText,
        {"PWAD.LST"},
        {},
        "PWAD.LST",
        // The old list was loaded again: its one PWAD is what the window shows.
        [](FullDiskTest& t) {
            EXPECT_EQ(pwadCount, 1);
            EXPECT_EQ(t.window->pwadList->rowCount(), 1);
        },
        [](FullDiskTest& t) { EXPECT_EQ(t.window->pwadList->rowCount(), 100); },
    });

    // The chosen map's 200000 bytes meet the full disk while being copied.
    all.push_back({
        "CombinedWadFullWhileCopying",
        [](FullDiskTest& t) {
            t.putPwad("WADS/BIG.WAD", oneMapPwad(200000), 'D');
            t.catalogueAndWindow("D");
            t.window->replaceMap(0, 0, 0);
        },
        [](FullDiskTest& t) { return buildCombinedWad(*t.window) == 1; },
        65536,
        "Error copying map item entries in D:\\WADS\\BIG.WAD.  File may be corrupt.",
        {},
        {"ZORBIN.WAD"},
        "ZORBIN.WAD",
        [](FullDiskTest& t) { EXPECT_TRUE(claimsNoLumps(t.read("ZORBIN.WAD"))); },
        [](FullDiskTest& t) {
            const std::string wad = t.read("ZORBIN.WAD");
            EXPECT_EQ(wad.substr(0, 4), "PWAD");
            EXPECT_EQ(wad.size(), 12u + 200000u + 11u * 16u);
        },
    });

    // Header and data fill the room to the byte: the directory finds none.
    all.push_back({
        "CombinedWadFullAtTheDirectory",
        [](FullDiskTest& t) {
            t.putPwad("WADS/EXACT.WAD", oneMapPwad(16384 - 12), 'D');
            t.catalogueAndWindow("D");
            t.window->replaceMap(0, 0, 0);
        },
        [](FullDiskTest& t) { return buildCombinedWad(*t.window) == 1; },
        16384,
        "Error writing ZORBIN.WAD.  Check that you have enough drive space.",
        {},
        {"ZORBIN.WAD"},
        "ZORBIN.WAD",
        [](FullDiskTest& t) {
            EXPECT_EQ(t.sizeOf("ZORBIN.WAD"), 16384u);
            EXPECT_TRUE(claimsNoLumps(t.read("ZORBIN.WAD")));
        },
        nullptr,
    });

    // Not even the provisional header fits.
    all.push_back({
        "CombinedWadFullAtTheHeader",
        [](FullDiskTest& t) {
            t.putPwad("WADS/SMALL.WAD", oneMapPwad(1000), 'D');
            t.catalogueAndWindow("D");
            t.window->replaceMap(0, 0, 0);
        },
        [](FullDiskTest& t) { return buildCombinedWad(*t.window) == 1; },
        0,
        "Error writing ZORBIN.WAD.  Check that you have enough drive space.",
        {},
        {"ZORBIN.WAD"},
        "ZORBIN.WAD",
        [](FullDiskTest& t) { EXPECT_TRUE(claimsNoLumps(t.read("ZORBIN.WAD"))); },
        nullptr,
    });

    all.push_back({
        "GameResponseFile",
        [](FullDiskTest& t) {
            t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
            t.catalogueAndWindow("D");
        },
        [](FullDiskTest&) { return writeGameResponse(frontEnd(), 0, 0) == 1; },
        0,
        responseFileError,
        {"PWAD.LST"},
        {},
        "ZORBIN.RSP",
        nullptr,
        [](FullDiskTest& t) { EXPECT_NE(t.read("ZORBIN.RSP").find("-skill"), std::string::npos); },
    });

    all.push_back({
        "GameLaunchBatch",
        [](FullDiskTest& t) {
            t.put("DOOM/DOOM.EXE", "MZ");
            t.put("MOLTRAKE.EXE", "MZ");
        },
        [](FullDiskTest&) { return writeLaunchBatch("DOOM.EXE") == 1; },
        0,
        batchFileErrorMessage,
        {},
        {},
        "ZORB-IN.BAT",
        nullptr,
        [](FullDiskTest& t) {
            EXPECT_EQ(t.read("ZORB-IN.BAT"),
                      "@echo off\r\nC:\r\ncd C:\\DOOM\r\nDOOM.EXE @C:\\ZORBIN.RSP\r\nC:\r\ncd C:\\\r\nMOLTrake\r\n");
        },
    });

    all.push_back({
        "ShellLaunchBatch",
        [](FullDiskTest& t) { t.put("MOLTRAKE.EXE", "MZ"); },
        [](FullDiskTest&) { return prepareShellRun() == 1; },
        0,
        batchFileErrorMessage,
        {},
        {},
        "ZORB-IN.BAT",
        nullptr,
        [](FullDiskTest& t) { EXPECT_NE(t.read("ZORB-IN.BAT").find("MOLTrake\r\n"), std::string::npos); },
    });

    // DEFAULT.NEW left partly written is the exchange's own way (the game
    // never reads it); DEFAULT.CFG must be untouched.
    all.push_back({
        "ChatMacrosFullInTheGamesLines",
        [](FullDiskTest& t) { t.put("DOOM/DEFAULT.CFG", gameConfig(3000)); },
        [](FullDiskTest&) { return writeChatMacros() == 1; },
        0,
        "Error writing game's config data.",
        {"DOOM/DEFAULT.CFG"},
        {"DOOM/DEFAULT.NEW"},
        "DOOM/DEFAULT.CFG",
        nullptr,
        [](FullDiskTest& t) {
            EXPECT_EQ(t.read("DOOM/DEFAULT.OLD"), gameConfig(3000));
            EXPECT_NE(t.read("DOOM/DEFAULT.CFG").find("chatmacro9 \"no macro\"\r\n"), std::string::npos);
        },
    });

    // The game's lines fill the room to the byte: the macro lines find none.
    all.push_back({
        "ChatMacrosFullInTheMacroLines",
        [](FullDiskTest& t) { t.put("DOOM/DEFAULT.CFG", gameConfig(4096)); },
        [](FullDiskTest&) { return writeChatMacros() == 1; },
        4096,
        "Error writing game's chat macros.",
        {"DOOM/DEFAULT.CFG"},
        {"DOOM/DEFAULT.NEW"},
        "DOOM/DEFAULT.CFG",
        nullptr,
        [](FullDiskTest& t) { EXPECT_EQ(t.read("DOOM/DEFAULT.OLD"), gameConfig(4096)); },
    });

    // Less room than the PWAD: refused before anything is written.
    all.push_back({
        "TrashWithLessRoomThanThePwad",
        [](FullDiskTest& t) {
            t.put("WADS/ARENA.WAD", pwadOfSize(20000));
            t.makeDir("TRASH");
        },
        [](FullDiskTest&) { return TrashCan("C:\\TRASH").moveToTrash("C:\\WADS", "ARENA.WAD"); },
        8192,
        "The drive that contains the trashcan does not contain enough free space to recieve the pwad file.",
        {"WADS/ARENA.WAD"},
        {},
        "",
        nullptr,
        [](FullDiskTest& t) {
            EXPECT_FALSE(t.exists("WADS/ARENA.WAD"));
            const std::vector<std::string> trash = t.trashFiles();
            ASSERT_EQ(trash.size(), 1u);
            EXPECT_EQ(t.read(trash[0]).substr(trashHeaderSize), pwadOfSize(20000));
        },
    });

    // Room for the PWAD but not for the header in front of it: the copy
    // fails, the trash file goes.
    all.push_back({
        "TrashWhoseHeaderDoesNotFit",
        [](FullDiskTest& t) {
            t.put("WADS/ARENA.WAD", pwadOfSize(8192 - 100));
            t.makeDir("TRASH");
        },
        [](FullDiskTest&) { return TrashCan("C:\\TRASH").moveToTrash("C:\\WADS", "ARENA.WAD"); },
        8192,
        "Error copying pwad to trashcan.  Pwad NOT moved!",
        {"WADS/ARENA.WAD"},
        {},
        "",
        nullptr,
        [](FullDiskTest& t) {
            const std::vector<std::string> trash = t.trashFiles();
            ASSERT_EQ(trash.size(), 1u);
            EXPECT_EQ(t.sizeOf(trash[0]), 8192u - 100u + trashHeaderSize);
        },
    });

    all.push_back({
        "DescriptionFile",
        [](FullDiskTest& t) {
            t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'C');
            t.put("WADS/ARENA.PDF", "[AuthorInfo]\r\nOriginalAuthor = Old\r\nAuthor = Old\r\n");
            t.catalogueAndWindow("C");
        },
        [](FullDiskTest& t) { return t.editDescription("Changed"); },
        0,
        "Unable to write description file:\nC:\\WADS\\ARENA.PDF",
        {"WADS/ARENA.PDF", "PWAD.LST"},
        {},
        "WADS/ARENA.PDF",
        nullptr,
        [](FullDiskTest& t) {
            EXPECT_NE(t.read("WADS/ARENA.PDF").find("Changed"), std::string::npos);
            EXPECT_FALSE(t.exists("ZORBIN.PDF"));
        },
    });

    // The phone book writes its list into ZORBIN.INI when it closes.
    all.push_back({
        "PhoneBookList",
        [](FullDiskTest& t) {
            t.put("ZORBIN.INI", bigSettingsFile());
            t.putPwad("WADS/ARENA.WAD", oneMapPwad(100), 'D');
            t.catalogueAndWindow("D");
        },
        [](FullDiskTest& t) {
            t.screen.start([&t] { runPhoneBookCommand(&t.root, *t.window); });
            t.screen.runUntilIdle();
            t.screen.pushKey(tui::kbEsc);
            t.screen.runUntilIdle();
            EXPECT_TRUE(t.screen.finished());
            t.screen.stop();
            return t.boxes.empty();
        },
        8192,
        "Unable to write the phone book into ZORBIN.INI",
        {"ZORBIN.INI"},
        {},
        "ZORBIN.INI",
        nullptr,
        [](FullDiskTest& t) { EXPECT_NE(t.read("ZORBIN.INI").find("OpponentRating5"), std::string::npos); },
    });

    // The driver's request: a cut one must not be left for the driver.
    all.push_back({
        "DriverRequest",
        [](FullDiskTest&) {},
        [](FullDiskTest&) {
            return writeProcessRequest("C:", "C:\\DOOM\\DOOM.EXE", "@C:\\ZORBIN.RSP") == requestWritten;
        },
        0,
        "",
        {},
        {},
        "",
        nullptr,
        [](FullDiskTest& t) { EXPECT_EQ(t.read("ZEM.RSP"), "C:\\DOOM\\\r\nDOOM.EXE\r\n@C:\\ZORBIN.RSP\r\n"); },
    });

    return all;
}

TEST_P(FullDiskTest, FailsWithItsMessageKeepsTheOldFilesAndSucceedsOnceThereIsRoom) {
    const FullDiskCase& c = GetParam();
    c.prepare(*this);
    if (HasFatalFailure()) return;

    std::map<std::string, std::string> old;
    for (const std::string& name : c.kept) {
        ASSERT_TRUE(exists(name)) << name;
        old[name] = read(name);
    }
    const std::vector<std::string> before = filesOnC();

    ASSERT_TRUE(disk->leaveFree(c.leaveFree));
    ASSERT_LE(disk->freeBytes(), c.leaveFree);
    boxes.clear();
    EXPECT_FALSE(c.write(*this)) << "a write on a full disk reported success";
    if (c.message.empty()) {
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    } else {
        ASSERT_EQ(boxTexts(), std::vector<std::string>{c.message});
    }
    for (const auto& [name, bytes] : old) EXPECT_EQ(read(name), bytes) << name << " changed";
    // Nothing new but what the failure may leave by intent: no temporary
    // file, no half file under a real name.
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string> after = filesOnC();
    std::erase_if(after, [&](const std::string& name) { return listed(c.mayRemain, name) && !listed(before, name); });
    EXPECT_EQ(after, before);
    if (c.afterFailure) c.afterFailure(*this);

    disk->freeFiller();
    boxes.clear();
    EXPECT_TRUE(c.write(*this)) << "the same write failed with room on the disk";
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    if (!c.output.empty()) {
        EXPECT_GT(sizeOf(c.output), c.leaveFree) << c.output << " fitted the full disk";
    }
    if (c.afterSuccess) c.afterSuccess(*this);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

}  // namespace
