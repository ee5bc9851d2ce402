// DOS 8.3 names of host files: which host names are valid 8.3 names, the
// stable short names given to the others, and DOS wildcard matching.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dos {

// True when `hostName` is a valid DOS 8.3 name in some letter case: a base
// of 1 to 8 characters, optionally a dot and an extension of 1 to 3, only
// printable ASCII characters DOS allows in names.
bool isValidShortName(const std::string& hostName);

// The short names already given in one host directory, in both directions.
struct AliasTable {
    std::map<std::string, std::string> hostOfShort;  // short name -> host name
    std::map<std::string, std::string> shortOfHost;  // host name -> short name

    void set(const std::string& shortName, const std::string& hostName);
};

// Gives each host name of one directory its short name (same order as
// `hostNames`, which must be sorted). Names the table already knows keep
// their short name. Valid 8.3 names written in upper case are their own
// short name unless the table gave it to another present file. Any other
// name gets the upper-case form when it is a free valid 8.3 name, else an
// alias BASE~N.EXT with the lowest free N; both go into `table` so that
// they stay with their file. Returns true when `table` gained what must be
// recorded: an alias, or a reserved name taken back by its real bearer.
// An upper-case form alone is no such change (the name gives it again).
bool assignShortNames(const std::vector<std::string>& hostNames, AliasTable& table,
                      std::vector<std::string>& shortNames);

// True when `shortName` is merely the upper-case form of the valid 8.3
// name `hostName`: what a table holds only while it lives.
bool isRecordedUpperCasing(const std::string& shortName, const std::string& hostName);

// DOS wildcard match of an 8.3 name against a pattern: name and extension
// are separate blank-padded fields; "*" fills the rest of its field, "?"
// matches any character including the padding; letter case is ignored.
bool wildcardMatchName(const std::string& pattern, const std::string& name);

// A pattern split into its fields once, for matching many names in turn;
// matches exactly as wildcardMatchName does.
class WildcardPattern {
public:
    explicit WildcardPattern(const std::string& pattern);
    bool matches(const std::string& name) const;

private:
    char name_[8];
    char extension_[3];
};

}  // namespace dos
