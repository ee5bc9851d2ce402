// The game's chat macros in its configuration file DEFAULT.CFG.
//
// DEFAULT.CFG is text, one "name value" line per setting, the ten lines
// "chatmacro0" .. "chatmacro9" usually last. Our rewrite keeps every line
// before the first line that begins with "chatmacro" (any letter case)
// byte for byte, drops that line and all after it, and appends our ten
// macros as
//     chatmacro<n> "<text>"CR LF
// with the text unchanged (an empty macro gives two quotes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"

// The configuration `config` with its macro lines replaced by `macros`, as
// above. A function of its input alone: it reads no file and shows
// nothing. Lines are split after each line feed; the last line may have
// none; when it is kept, a CR LF is put after it so that it stays a line
// of its own. Lines of any length are copied whole.
std::string rewriteChatMacros(std::string_view config, const char (&macros)[macroCount][macroSize]);

// The offset of the first macro line of `config`: the length of the part
// that rewriteChatMacros keeps (the whole text when there is none).
size_t chatMacroStart(std::string_view config);

// True when `line` begins with "chatmacro" compared without letter case.
bool isChatMacroLine(std::string_view line);

// Rewrites DEFAULT.CFG in the directory of the current game (Doom1Dir or
// Doom2Dir by DoomMode) with the settings' ten macros: the new text goes to
// DEFAULT.NEW, then DEFAULT.CFG becomes DEFAULT.OLD and DEFAULT.NEW becomes
// DEFAULT.CFG. A DEFAULT.CFG that cannot be opened for writing (a
// write-protected one) is refused with the opening warning and left alone.
// Every step is checked: whatever fails, the game directory
// keeps a complete DEFAULT.CFG (the old one, or the new one). Returns 1 when
// the file was exchanged, 0 after a failure that has been shown in a
// warning box.
int16_t writeChatMacros();
