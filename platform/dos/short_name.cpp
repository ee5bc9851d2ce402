// 8.3 names. Host names that DOS cannot show (too long, more than one dot,
// blanks, forbidden or non-ASCII characters, case twins) get an alias in
// the style LONGNA~1.WAD: the first 8 - 1 - digits(N) characters of the
// cleaned base, "~N", and up to three characters of the last extension.
#include "platform/dos/short_name.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/text/text.h"

namespace dos {
namespace {

constexpr size_t baseLength = 8;
constexpr size_t extensionLength = 3;

// Characters DOS refuses in names; the blank is handled separately.
bool isForbidden(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::strchr("\"+=,;:<>[]|\\/?*.", c) != nullptr;
}

bool isNameCharacter(unsigned char c) { return c > 0x20 && c < 0x7F && !isForbidden(c); }

// Upper-case characters for an alias: blanks and dots dropped, forbidden
// characters and each non-ASCII character (one UTF-8 sequence) as "_".
std::string cleanForAlias(const std::string& text) {
    std::string clean;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '.') continue;
        if (c >= 0x80) {
            // Skip the continuation bytes of this character.
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
            clean += '_';
        } else if (!isNameCharacter(c)) {
            clean += '_';
        } else {
            clean += text::upper(static_cast<char>(c));
        }
    }
    return clean;
}

struct AliasParts {
    std::string base;
    std::string extension;
};

AliasParts aliasParts(const std::string& hostName) {
    // Leading dots (hidden host files) are not part of the name.
    size_t start = hostName.find_first_not_of('.');
    std::string name = start == std::string::npos ? std::string() : hostName.substr(start);
    size_t firstDot = name.find('.');
    size_t lastDot = name.rfind('.');
    AliasParts parts;
    parts.base = cleanForAlias(name.substr(0, firstDot));
    if (lastDot != std::string::npos) parts.extension = cleanForAlias(name.substr(lastDot + 1));
    // push_back, not "= \"_\"": GCC 12 reports a false overlap (-Wrestrict)
    // for the assignment of a literal here.
    if (parts.base.empty()) parts.base.push_back('_');
    if (parts.extension.size() > extensionLength) parts.extension.resize(extensionLength);
    return parts;
}

std::string makeAlias(const AliasParts& parts, int number) {
    // Built by appending, for the same false -Wrestrict report.
    std::string suffix(1, '~');
    suffix += std::to_string(number);
    std::string alias = parts.base.substr(0, baseLength - suffix.size()) + suffix;
    if (!parts.extension.empty()) alias += "." + parts.extension;
    return alias;
}

// The blank-padded name and extension fields of an 8.3 name or pattern;
// a "*" becomes "?" up to the end of its field.
void splitFields(std::string_view text, char name[baseLength], char extension[extensionLength]) {
    std::memset(name, ' ', baseLength);
    std::memset(extension, ' ', extensionLength);
    size_t dot = text == "." || text == ".." ? std::string_view::npos : text.find('.');
    auto fill = [](std::string_view part, char* field, size_t length) {
        for (size_t i = 0; i < part.size() && i < length; ++i) {
            if (part[i] == '*') {
                for (size_t j = i; j < length; ++j) field[j] = '?';
                return;
            }
            field[i] = part[i];
        }
    };
    fill(text.substr(0, dot), name, baseLength);
    if (dot != std::string_view::npos) fill(text.substr(dot + 1), extension, extensionLength);
}

bool sameLetter(char a, char b) { return text::upper(a) == text::upper(b); }

}  // namespace

bool isValidShortName(const std::string& hostName) {
    // Looked at in place: every listing of a directory asks this of each name.
    std::string_view name = hostName;
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > baseLength || extension.size() > extensionLength) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    for (std::string_view part : {base, extension}) {
        for (char c : part) {
            if (!isNameCharacter(static_cast<unsigned char>(c))) return false;
        }
    }
    return true;
}

void AliasTable::set(const std::string& shortName, const std::string& hostName) {
    auto previous = shortOfHost.find(hostName);
    if (previous != shortOfHost.end()) hostOfShort.erase(previous->second);
    auto holder = hostOfShort.find(shortName);
    if (holder != hostOfShort.end()) shortOfHost.erase(holder->second);
    hostOfShort[shortName] = hostName;
    shortOfHost[hostName] = shortName;
}

namespace {

// The upper-case form of a plain 8.3 name that is not in upper case
// already: recorded in a table only to keep it with its file while the
// table lives, never a reason to write the table.
bool isUpperCasing(const std::string& shortName, const std::string& hostName) {
    return shortName != hostName && isValidShortName(hostName) && text::upper(hostName) == shortName;
}

// The common directory: no table yet, every name a valid 8.3 name and no
// two alike in upper case. Each name is then its own upper-case form, as
// the full rules would give it.
bool assignPlainNames(const std::vector<std::string>& hostNames, AliasTable& table,
                      std::vector<std::string>& shortNames) {
    if (!table.hostOfShort.empty() || !table.shortOfHost.empty()) return false;
    std::vector<std::string> uppers;
    uppers.reserve(hostNames.size());
    for (const std::string& name : hostNames) {
        if (!isValidShortName(name)) return false;
        uppers.push_back(text::upper(name));
    }
    std::vector<std::string> sorted = uppers;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    for (size_t i = 0; i < hostNames.size(); ++i) {
        if (uppers[i] != hostNames[i]) table.set(uppers[i], hostNames[i]);
        shortNames[i] = std::move(uppers[i]);
    }
    return true;
}

}  // namespace

bool isRecordedUpperCasing(const std::string& shortName, const std::string& hostName) {
    return isUpperCasing(shortName, hostName);
}

bool assignShortNames(const std::vector<std::string>& hostNames, AliasTable& table,
                      std::vector<std::string>& shortNames) {
    bool changed = false;
    shortNames.assign(hostNames.size(), std::string());
    if (assignPlainNames(hostNames, table, shortNames)) return false;
    // `hostNames` is sorted: a present name is found by halving.
    auto present = [&](const std::string& hostName) {
        return std::binary_search(hostNames.begin(), hostNames.end(), hostName);
    };
    std::unordered_set<std::string> given;  // short names held by present files

    // 1. Names the table knows keep what they were given.
    for (size_t i = 0; i < hostNames.size(); ++i) {
        auto known = table.shortOfHost.find(hostNames[i]);
        if (known == table.shortOfHost.end()) continue;
        shortNames[i] = known->second;
        given.insert(known->second);
    }
    // A short name of a file that is gone stays reserved for it, except
    // against a file that really bears that name.
    auto reservedForAbsent = [&](const std::string& shortName) {
        auto holder = table.hostOfShort.find(shortName);
        return holder != table.hostOfShort.end() && !present(holder->second);
    };
    // 2. Valid names already in upper case are their own short name.
    for (size_t i = 0; i < hostNames.size(); ++i) {
        const std::string& name = hostNames[i];
        if (!shortNames[i].empty() || !isValidShortName(name) || text::upper(name) != name) continue;
        if (given.count(name)) continue;
        if (reservedForAbsent(name)) {
            table.set(name, name);
            changed = true;
        }
        shortNames[i] = name;
        given.insert(name);
    }
    // 3. Valid names in another case take their upper-case form when free.
    // The table keeps it with the file while it lives; it is no change
    // worth recording, since the name itself gives it again.
    for (size_t i = 0; i < hostNames.size(); ++i) {
        const std::string& name = hostNames[i];
        if (!shortNames[i].empty() || !isValidShortName(name)) continue;
        std::string upper = text::upper(name);
        if (given.count(upper) || table.hostOfShort.count(upper)) continue;
        shortNames[i] = upper;
        given.insert(upper);
        table.set(upper, name);
    }
    // 4. Everything else gets an alias with the lowest free number. The
    // search for a free number resumes where the last one of the same stem
    // and number width stopped (the stem shrinks as the number grows), so
    // a directory of thousands of similar names stays fast.
    bool aliasesWanted = std::any_of(shortNames.begin(), shortNames.end(),
                                     [](const std::string& shortName) { return shortName.empty(); });
    if (!aliasesWanted) return changed;
    // Real names of present files are never handed out as aliases, nor
    // any short name the table holds.
    std::unordered_set<std::string> taken = given;
    for (const std::string& name : hostNames) {
        if (isValidShortName(name)) taken.insert(text::upper(name));
    }
    for (const auto& entry : table.hostOfShort) taken.insert(entry.first);
    std::unordered_map<std::string, int> nextNumber;
    for (size_t i = 0; i < hostNames.size(); ++i) {
        if (!shortNames[i].empty()) continue;
        AliasParts parts = aliasParts(hostNames[i]);
        std::string alias;
        bool found = false;
        int low = 1;
        for (size_t digits = 1; digits <= 6 && !found; ++digits, low *= 10) {
            int high = low * 10 - 1;
            // Appended piece by piece, for the same false -Wrestrict report.
            std::string key = std::to_string(digits);
            key.append(parts.base, 0, baseLength - 1 - digits).append(1, '.').append(parts.extension);
            int& number = nextNumber[key];
            if (number < low) number = low;
            for (; number <= high; ++number) {
                alias = makeAlias(parts, number);
                if (!taken.count(alias)) {
                    found = true;
                    break;
                }
            }
        }
        shortNames[i] = alias;
        taken.insert(alias);
        given.insert(alias);
        table.set(alias, hostNames[i]);
        changed = true;
    }
    return changed;
}

namespace {

// A name against the fields of a pattern.
bool fieldsMatch(const char patternName[baseLength], const char patternExtension[extensionLength],
                 const std::string& name) {
    char nameName[baseLength], nameExtension[extensionLength];
    splitFields(name, nameName, nameExtension);
    for (size_t i = 0; i < baseLength; ++i) {
        if (patternName[i] != '?' && !sameLetter(patternName[i], nameName[i])) return false;
    }
    for (size_t i = 0; i < extensionLength; ++i) {
        if (patternExtension[i] != '?' && !sameLetter(patternExtension[i], nameExtension[i])) return false;
    }
    return true;
}

}  // namespace

bool wildcardMatchName(const std::string& pattern, const std::string& name) {
    return WildcardPattern(pattern).matches(name);
}

WildcardPattern::WildcardPattern(const std::string& pattern) { splitFields(pattern, name_, extension_); }

bool WildcardPattern::matches(const std::string& name) const { return fieldsMatch(name_, extension_, name); }

bool wildcardMatch(const char* pattern, const char* name) {
    if (pattern == nullptr || name == nullptr) return false;
    return wildcardMatchName(pattern, name);
}

}  // namespace dos
