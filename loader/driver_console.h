// The loader driver's console: plain text on a stream, keys from a key
// source (the keyboard buffer first, then the terminal), the failure menu,
// the pause prompt and the screen clear before a requested program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Waits for one key; its BIOS code (character in the low byte), or -1 when
// no key can come (no terminal and an empty keyboard buffer).
using KeySource = std::function<int()>;

// keyboard::waitConsoleKey.
KeySource consoleKeySource();

// The failure menu: "1.  Reload <appName>" and "2.  Exit to operating
// system", each as "%d.  %s\n"; waits for the digit of an entry, ignoring
// every other key, and prints a line end. Answers the driver's next state:
// 2 (start the main program again) for entry 1, 1 (end) for entry 2. When
// no key can come it answers 1, so a driver without input ends.
int16_t runFailureMenu(std::FILE* console, const std::string& appName, const KeySource& waitKey);

// "[Pause Request] Press any key to return to <appName>...", one key, a line end.
void pauseForKey(std::FILE* console, const std::string& appName, const KeySource& waitKey);

// Clears the text screen and puts the cursor in its top left corner.
void clearConsoleScreen(std::FILE* console);
