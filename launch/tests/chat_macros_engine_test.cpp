// The real engine reads the chat macros we write: Debian's chocolate-doom
// is given our rewritten DEFAULT.CFG with -config, plays a short demo and,
// as it quits, writes the file back from what it read. Our macros in that
// file prove that the engine took them. Skipped without the engine.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/tests/ui_support.h"
#include "launch/chat_macros.h"

namespace {

const char* const engine = "/usr/games/chocolate-doom";
const char* const iwad = "/usr/share/games/doom/freedoom1.wad";

std::string sourceDir() {
    const char* env = std::getenv("ZORBIN_SOURCE_DIR");
    return env != nullptr && *env != '\0' ? env : ZORBIN_SOURCE_DIR_DEFAULT;
}

struct ChatMacrosEngineTest : uitest::UiFixture {};

TEST_F(ChatMacrosEngineTest, EngineKeepsTheMacrosWeWrote) {
    if (access(engine, X_OK) != 0 || access(iwad, R_OK) != 0) GTEST_SKIP() << "chocolate-doom or freedoom missing";
    std::strcpy(settings().programs.game[0].Dir, "C:\\DOOM");
    std::filesystem::create_directories(drive.host("DOOM"));
    drive.writeFile("DOOM/DEFAULT.CFG",
                    dos::testing::TempMachine::readFile(sourceDir() + "/launch/tests/fixtures/DEFAULT.CFG"));
    for (int i = 0; i < macroCount; ++i) std::snprintf(settings().Macro[i], macroSize, "zorbin says %d", i);
    std::strcpy(settings().Macro[4], "quote \" inside");
    ASSERT_EQ(writeChatMacros(), 1);

    // A demo of ten still tics on E1M1; the engine quits normally after it.
    const std::string dir = std::filesystem::path(drive.host("DOOM")).string();
    const unsigned char demo[] = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    std::string lump(reinterpret_cast<const char*>(demo), sizeof demo);
    lump += std::string(40, '\0') + "\x80";
    ASSERT_TRUE(dos::testing::TempMachine::writeFile(dir + "/still.lmp", lump));
    ASSERT_TRUE(dos::testing::TempMachine::writeFile(dir + "/extra.cfg", "show_endoom 0\nstartup_delay 0\n"));
    std::filesystem::create_directories(dir + "/home");
    const std::string command = "cd '" + dir + "' && HOME='" + dir + "/home' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                "timeout 120 " + engine + " -iwad " + iwad +
                                " -nogui -nosound -config DEFAULT.CFG -extraconfig extra.cfg -playdemo still.lmp" +
                                " > engine.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dos::testing::TempMachine::readFile(dir + "/engine.log");

    const std::string written = drive.readFile("DOOM/DEFAULT.CFG");
    EXPECT_NE(written.find("\"quote \" inside\""), std::string::npos) << written;
    for (int i = 0; i < macroCount; ++i) {
        if (i == 4) continue;
        EXPECT_NE(written.find("\"zorbin says " + std::to_string(i) + "\""), std::string::npos) << i << "\n" << written;
    }
    EXPECT_EQ(written.find("kick butt"), std::string::npos);  // the engine's own defaults are gone
    EXPECT_NE(written.find("mouse_sensitivity"), std::string::npos);  // and the other settings survived
}

}  // namespace
