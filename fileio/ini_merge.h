// Merging a settings text with the file as another program saved it.
//
// Two programs that read one settings file, change some of its entries and
// save it each keep the other's changes when the second save puts into the
// file as it now stands only what the second program changed: the entries
// whose values differ from the text it read at first. Sections and keys
// are compared exactly (letter case ignored); lines are carried whole.
//
// What counts as a change of `mine` against `baseline`:
//   an entry whose value differs, or that is new   its line replaces the
//                                                  file's entry of that key,
//                                                  or joins the section
//   a section that lost a key (written anew whole) it replaces the file's
//                                                  section of that name
//   a new section the file lacks                   it is added at the end
//   a section of `baseline` that `mine` dropped    it goes from the file
// Everything else of `current`, the other program's changes among it,
// stays byte for byte.
#pragma once

#include <string>
#include <string_view>

// `current` with the changes of `mine` against `baseline` made in it.
std::string mergeIniChanges(std::string_view baseline, std::string_view mine, std::string_view current);
