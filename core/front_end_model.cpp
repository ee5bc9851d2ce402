/*
 * Builds the one model on first use, with the default settings already filled in. A real change of
 * game or episode empties the replacement table.
 */
#include "core/front_end_model.h"

#include "catalogue/pwad_catalogue.h"
#include "core/map_names.h"

int16_t FrontEndModel::mapCount() const { return ::mapCount(settings.choices.DoomMode); }

void FrontEndModel::chooseGame(int16_t doomMode) {
    if (doomMode == settings.choices.DoomMode) return;
    maps.clear();
    // Slot 20 exists in DOOM II but not among DOOM's nine.
    maps.warpTo = 0;
    settings.choices.DoomMode = doomMode;
}

void FrontEndModel::chooseEpisode(int16_t episode) {
    if (episode == settings.choices.Episode) return;
    maps.clear();
    settings.choices.Episode = episode;
}

PwadEntry* FrontEndModel::selectedPwad() const {
    // A pointer taken under an older catalogue generation is withheld here, not dereferenced.
    return selectedGeneration == catalogueGeneration() ? selected : nullptr;
}

void FrontEndModel::selectPwad(PwadEntry* pwad) {
    selected = pwad;
    selectedGeneration = catalogueGeneration();
}

FrontEndModel& frontEnd() {
    static FrontEndModel model = [] {
        FrontEndModel fresh;
        resetToDefaults(fresh.settings);
        return fresh;
    }();
    return model;
}

void resetFrontEnd() {
    FrontEndModel& model = frontEnd();
    resetToDefaults(model.settings);
    model.run = RunState{};
    model.maps = MapTable{};
    model.selectPwad(nullptr);
}
