// Lump names as the game compares them: at most eight characters, cut at
// the first zero byte, letters in upper case (the engines fold case when
// they look a lump, texture or flat up by name).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace wadres {

// The name held in an 8-byte field (not necessarily terminated), folded.
std::string lumpName(const char* field, size_t length = 8);
inline std::string lumpName(const std::string& text) { return lumpName(text.data(), text.size()); }

// The 8-byte field of `name`: its first eight characters, zero-padded.
std::string nameField(const std::string& name);

// Names already taken in one name space (textures, or lumps).
using NameSet = std::unordered_set<std::string>;

// A name for `name` that is in none of `taken`, within eight characters:
// the first six characters of `name` followed by two base-36 digits
// counting from "01" ("ZUXTEX01" -> "ZUXTEX02" when "ZUXTEX01" is taken);
// when all 1295 such names are taken, five characters and three digits,
// and so on. The result is added to `taken`.
std::string uniqueName(const std::string& name, NameSet& taken);

}  // namespace wadres
