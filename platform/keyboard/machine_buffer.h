// The machine's keyboard buffer file.
//
// KEYBUF, in the machine directory: the waiting keystrokes, oldest first,
// two bytes each (character, then scan code), at most 15 of them. Every
// operation holds an exclusive flock on the file for its whole read and
// rewrite, so a second process pushing while this one pops never loses or
// doubles a key. Extra or odd trailing bytes (a damaged file) are ignored.
#pragma once

#include <memory>
#include <string>

#include "platform/keyboard/keyboard.h"

namespace keyboard {

constexpr const char* bufferFileName = "KEYBUF";

// A buffer kept in `directory`/KEYBUF; with an empty directory, in the
// directory of the process's current machine at the time of each call
// (none: pushes store nothing, pops find nothing).
std::unique_ptr<KeyboardBuffer> makeFileBuffer(const std::string& directory);

}  // namespace keyboard
