// Command numbers of the menu bar and the application's dispatch, and the
// help contexts of the menu items. The framework's own commands (cmQuit 1,
// cmMenu 3, cmCancel 11) keep their meaning; cmCancel is also the result
// of a cancelled dialog.
#pragma once

#include <cstdint>

// Commands of the menu bar (and of posts made by the dispatch itself).
enum ZorbinCommand : uint16_t {
    cmAbout = 101,
    cmCheatCodes = 102,
    cmKeysHelp = 103,
    cmPhoneBook = 201,
    cmRescanDrives = 202,  // also posted by idle processing on a rescan request
    cmTrashPwad = 204,
    cmPwadDescription = 207,
    cmExitZorbin = 208,  // save and quit; every run command posts it
    cmEditMap = 301,
    cmEditorSettings = 302,
    cmMoreGameOptions = 303,
    cmRunGame = 401,  // also posted by Run / Demo
    cmRunDemo = 402,
    cmRunModemGame = 403,
    cmRunNetworkGame = 404,
    cmRunDosShell = 405,
    cmNetworkSettings = 501,
    cmModemSettings = 502,
    cmZorbinSettings = 504,
    cmEngineSettings = 505,
};

// Help contexts of the menu items; the status line shows their hints.
enum MenuHelpContext : uint16_t {
    hcPhoneBook = 2040,
    hcPwadDescription = 2041,
    hcRescanDrives = 2042,
    hcTrashPwad = 2045,
    hcExitZorbin = 2048,
    hcEditMap = 2050,
    hcEditorSettings = 2051,
    hcMoreGameOptions = 2052,
    hcRunGame = 2060,
    hcRunDemo = 2061,
    hcRunModemGame = 2062,
    hcRunNetworkGame = 2063,
    hcRunDosShell = 2064,
    hcModemSettings = 2070,
    hcNetworkSettings = 2071,
    hcZorbinSettings = 2072,
    hcEngineSettings = 2073,
    hcAbout = 2090,
    hcCheatCodes = 2091,
    hcKeysHelp = 2092,
};

// Help contexts of the OK, Cancel and Close buttons of several dialogs.
enum ButtonHelpContext : uint16_t {
    hcOkButton = 1990,
    hcCancelButton = 1991,
    hcCloseButton = 1992,
};
