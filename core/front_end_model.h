// The front end's model: everything the screens show and change, without a
// screen. The settings (with the game choices: game, episode, skill, game
// play, monsters), the warp target and the map replacement table, the PWAD
// the user has selected, and the run state of this start.
//
// The screens read and change it; the lists show it; the launch, the PWAD
// management and the exit step work from it. There is one per process
// (frontEnd()); tests start from a fresh one with resetFrontEnd().
#pragma once

#include <cstdint>

#include "core/map_table.h"
#include "core/run_state.h"
#include "core/settings.h"

struct PwadEntry;

struct FrontEndModel {
    Settings settings;
    RunState run;
    MapTable maps;

    // The PWAD the user has selected (the PWAD list's focused row); nullptr
    // without one, and once the catalogue has been reloaded since.
    PwadEntry* selectedPwad() const;
    void selectPwad(PwadEntry* pwad);

    const GameChoices& choices() const { return settings.choices; }
    // Map slots of the current game: 9 for DOOM, 32 for DOOM II.
    int16_t mapCount() const;
    // The game and the episode: a real change makes the table stale, and
    // a change of game moves the warp target to the first map.
    void chooseGame(int16_t doomMode);
    void chooseEpisode(int16_t episode);

private:
    PwadEntry* selected = nullptr;
    uint32_t selectedGeneration = 0;
};

FrontEndModel& frontEnd();
// Makes the process-wide model a fresh one: default settings, an empty
// table, no selection, the run state of a new start.
void resetFrontEnd();

inline RunState& runState() { return frontEnd().run; }
// The run state of a new start (tests begin from it).
inline void resetRunState() { runState() = RunState{}; }
