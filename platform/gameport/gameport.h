// The game adapter: host launchers that stand in for the DOS programs of the
// game in a machine's game directory, and start a real source port instead.
//
//   DOOM.EXE, DOOM2.EXE  start the engine with the IWAD of their game
//   IPXSETUP.EXE         maps a network game onto the engine's client/server
//   SERSETUP.EXE         maps a modem game onto the same network play
//   DMAPEDIT.EXE         starts the machine's map editor on the PWAD given
//
// The engine is started as a child and waited for (its error output passed
// on as it comes), so that a failure reaches the player: when a launcher
// refuses, or the engine ends with an error, the launcher says so on the
// console, keeps the lines for the front end ("RUNERROR.TXT" in the machine
// directory, see run_report.h) and, when a player is at the terminal, waits
// for a key. With neither DISPLAY nor WAYLAND_DISPLAY set and no
// SDL_VIDEODRIVER chosen (in the environment or engine.env) the launchers
// refuse at once: a game nobody can see would never end.
//
// Each launcher reads "@FILE" response files (a DOS or host path; split on
// white space, double quotes group words), turns DOS paths in the arguments
// into host paths, and starts the engine directly (execv, never a shell),
// with the arguments in its argument vector so host paths with blanks stay
// whole. Each prints one line saying what it starts (and a note a line for
// whatever it leaves out or cannot find), or one line saying why it cannot
// start anything, and then exits with 1.
//
// The game directory is the launcher's own directory in the machine. The
// engine reads and writes its configuration there (DEFAULT.CFG, so the chat
// macros the front end writes reach the game; a port with a format of its
// own gets a file of its own, see port_profile.h) and keeps its saves there
// (so -loadgame finds that directory's saves). The drivers start DOOM or
// DOOM II by the form of -warp ("E M" or "M"), else by the game launcher
// beside them.
//
// MACHINE.CFG keys read here (unknown keys are ignored):
//
//   engine = /usr/games/chocolate-doom     the source port (required)
//   engine.profile = crispy-doom           what the port takes (see
//                                          port_profile.h); by default
//                                          chosen by the engine's file name
//   iwad.doom = /usr/share/games/doom/freedoom1.wad     IWAD of DOOM
//   iwad.doom2 = /usr/share/games/doom/freedoom2.wad    IWAD of DOOM II
//   engine.args = -nogui -nosound          options put before the game's own
//   engine.env = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
//                                          NAME=VALUE pairs set for the engine
//   engine.wrapper = /usr/bin/stdbuf -oL -eL
//                                          a program (and its options) that
//                                          runs the engine, e.g. to have its
//                                          output line-buffered in tests
//   engine.quiet = 1                       no ENDOOM screen and no start-up
//                                          delay (an extra configuration file
//                                          "ENGINEX.CFG" in the machine
//                                          directory, given with -extraconfig)
//   engine.timedemo = 1                    test variant of the game launchers:
//                                          instead of the game, play a short
//                                          standing-still deathmatch demo of
//                                          the warp target ("TIMEDEMO.LMP" in
//                                          the machine directory) at full
//                                          speed with a one-minute timer, and
//                                          write the level's totals to
//                                          "STATDUMP.TXT" in the machine
//                                          directory (the port's -statdump
//                                          dump, or its -levelstat line);
//                                          exit 0 when they were
//                                          written, 1 otherwise (the network
//                                          and serial drivers always start
//                                          the game itself)
//   net.role = host | join                 IPXSETUP.EXE's side of the game
//   net.host = 127.0.0.1                   the host to join: an IPv4 literal
//                                          (names are never looked up)
//   net.port = 2342                        decimal UDP port used when no port
//                                          is given (IPXSETUP.EXE without
//                                          "-port", SERSETUP.EXE answering or
//                                          dialling without ":port"); without
//                                          it the engine's default is used
//   editor = /usr/bin/eureka               the map editor
//   editor.args = ...                      options put before the editor's files
//   editor.game = doom | doom2             IWAD for the editor when the PWAD
//                                          holds no map that names its game
//
// Every engine and IWAD key but engine and engine.profile may be given for
// one port by adding its name ("engine.args.dsda-doom = -nosound"): that
// line is used instead of the plain key when that port is the engine.
//
// Values of engine.args, engine.env, engine.wrapper and editor.args are split
// at blanks; a value cannot hold a blank. Flags are on for "1", "yes", "on"
// and "true".
#pragma once

#include <string>

namespace gameport {

enum class Game { doom, doom2 };

// "DOOM" or "DOOM2": the launcher's name in messages.
const char* gameLabel(Game game);

// The programs. The game launchers and drivers answer the engine's exit
// code, 1 for a refusal (the message printed), or the timed demo's 0 or 1
// (see engine.timedemo); the editor launcher replaces itself with the
// editor and returns only with 1 for a refusal.
int runGameLauncher(Game game, int argc, char** argv);
int runNetworkDriver(int argc, char** argv);
int runSerialDriver(int argc, char** argv);
int runEditorLauncher(int argc, char** argv);

}  // namespace gameport
