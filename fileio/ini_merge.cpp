/*
 * Parses three texts into sections and lines, finds what `mine` changed against the baseline, and
 * makes those changes in the parsed current text, which is then joined into the result. Lines keep
 * their original bytes; keys and values are split out only for comparing, so untouched sections
 * come out as they were. A first pass over `mine` changes, replaces or adds sections, and a second
 * over the baseline removes the dropped ones. IniIO::save passes its loadedText, its text and the
 * file just read, and adopts the result once it is on disk. No state outlives a call.
 */
#include "fileio/ini_merge.h"

#include <cctype>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    // Line ends are cut as well as blanks, so a line holding only "\r\n" trims to nothing; the
    // tests for empty lines below depend on that.
    auto cut = [](char c) { return isBlank(c) || c == '\r' || c == '\n'; };
    while (!text.empty() && cut(text.front())) text.remove_prefix(1);
    while (!text.empty() && cut(text.back())) text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    // Lengths must agree, unlike in the store's prefix search: here "Bob" and "Bobby" are
    // different keys.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Only `text` reaches the output; `key` and `value` serve comparison. Code that changes an entry
// must therefore change `text`, or the change is lost.
struct Line {
    std::string text;   // the whole line, its line end included
    bool entry = false;
    std::string key;    // entries only
    std::string value;
};

struct Section {
    std::string name;   // empty for the lines before the first header
    std::string header; // the header line; empty for those lines
    std::vector<Line> lines;

    // Gives the first entry of that key, so a second one of the same name cannot be reached
    // through it. The pointer is good only until `lines` is changed.
    const Line* find(std::string_view key) const {
        for (const Line& line : lines)
            if (line.entry && sameName(line.key, key)) return &line;
        return nullptr;
    }
    Line* find(std::string_view key) {
        return const_cast<Line*>(static_cast<const Section*>(this)->find(key));
    }
};

// The section name of a header line ("[" first after blanks, a "]" after
// it), or false when the line is no header.
bool headerName(std::string_view line, std::string& name) {
    size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '[') return false;
    size_t close = line.find(']', pos);
    if (close == std::string_view::npos) return false;
    // Blanks inside the brackets do not count: "[ Serial ]" has the name "Serial".
    name = std::string(trimmed(line.substr(pos + 1, close - pos - 1)));
    return true;
}

Line parseLine(std::string_view text) {
    Line line;
    line.text = std::string(text);
    std::string_view content = text;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.remove_suffix(1);
    std::string_view start = trimmed(content);
    size_t equals = content.find('=');
    // Comments, empty lines and lines without "=" are returned with `entry` false but their text
    // kept, so they still reach the output.
    if (start.empty() || start.front() == ';' || equals == std::string_view::npos) return line;
    std::string_view key = trimmed(content.substr(0, equals));
    // A ";" before the "=" means that the "=" belongs to a comment, as in "note ; a=b".
    if (key.empty() || key.find(';') != std::string_view::npos) return line;
    std::string_view value = content.substr(equals + 1);
    size_t comment = value.find(';');
    // "Port = 80 ; main" gives the value "80", so a difference in the comment alone does not count
    // as a change.
    if (comment != std::string_view::npos) value = value.substr(0, comment);
    line.entry = true;
    line.key = std::string(key);
    line.value = std::string(trimmed(value));
    return line;
}

std::vector<Section> parse(std::string_view text) {
    // The first section has no header and takes the lines before any header, so back() below is
    // valid from the first line on.
    std::vector<Section> sections(1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The line feed stays with its line, and a last line without one runs to the end of the
        // text. No byte is dropped, so render gives back exactly what was parsed.
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(pos, end - pos);
        std::string name;
        if (headerName(line, name)) {
            Section section;
            section.name = name;
            section.header = std::string(line);
            sections.push_back(std::move(section));
        } else {
            sections.back().lines.push_back(parseLine(line));
        }
        pos = end;
    }
    return sections;
}

Section* findSection(std::vector<Section>& sections, std::string_view name) {
    for (Section& section : sections)
        if (!section.header.empty() && sameName(section.name, name)) return &section;
    return nullptr;
}

const Section* findSection(const std::vector<Section>& sections, std::string_view name) {
    return findSection(const_cast<std::vector<Section>&>(sections), name);
}

bool sameEntries(const Section& a, const Section& b) {
    std::vector<const Line*> left, right;
    for (const Line& line : a.lines)
        if (line.entry) left.push_back(&line);
    for (const Line& line : b.lines)
        if (line.entry) right.push_back(&line);
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        // Entries are compared in order, keys without regard to case but values with it. Comments
        // and empty lines play no part.
        if (!sameName(left[i]->key, right[i]->key) || left[i]->value != right[i]->value) return false;
    }
    return true;
}

// True when `mine` can be told as changed values alone: every key of
// `base` is still there and no key stands twice.
bool onlyValuesChanged(const Section& base, const Section& mine) {
    // A lost key cannot be passed on entry by entry, since that path only replaces and adds lines.
    for (const Line& line : base.lines)
        if (line.entry && mine.find(line.key) == nullptr) return false;
    // With two entries of one key, both would be written over the first match in the other
    // section, and one would be lost.
    for (size_t i = 0; i < mine.lines.size(); ++i) {
        if (!mine.lines[i].entry) continue;
        for (size_t j = i + 1; j < mine.lines.size(); ++j)
            if (mine.lines[j].entry && sameName(mine.lines[i].key, mine.lines[j].key)) return false;
    }
    return true;
}

bool endsLine(const std::string& text) { return !text.empty() && text.back() == '\n'; }

// Puts an entry line at the end of the section's entries, before the empty
// lines that part it from the next section.
void addEntry(Section& section, Line line) {
    size_t at = section.lines.size();
    while (at > 0 && trimmed(section.lines[at - 1].text).empty()) --at;
    // The line or header before the new entry may be the end of the file without a line end; the
    // entry would be joined to it.
    if (at > 0 && !endsLine(section.lines[at - 1].text)) section.lines[at - 1].text += "\r\n";
    if (at == 0 && !section.header.empty() && !endsLine(section.header)) section.header += "\r\n";
    if (!endsLine(line.text)) line.text += "\r\n";
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string render(const std::vector<Section>& sections) {
    std::string text;
    for (const Section& section : sections) {
        text += section.header;
        for (const Line& line : section.lines) text += line.text;
    }
    return text;
}

// A section added at the end, parted from what comes before by an empty line.
void appendSection(std::vector<Section>& sections, const Section& section) {
    std::string before = render(sections);
    Section added = section;
    if (!before.empty()) {
        Section& last = sections.back();
        // `before` is not empty, so the last section has at least a header or a line for `tail` to
        // refer to.
        std::string& tail = last.lines.empty() ? last.header : last.lines.back().text;
        if (!endsLine(tail)) tail += "\r\n";
        // Rendered again because `tail` may just have gained a line end, which the test below must
        // see.
        before = render(sections);
        bool parted = before.size() >= 3 && before[before.size() - 3] == '\n' && before.back() == '\n';
        if (!parted) added.header = "\r\n" + added.header;
    }
    sections.push_back(std::move(added));
}

}  // namespace

std::string mergeIniChanges(std::string_view baselineText, std::string_view mineText,
                            std::string_view currentText) {
    // Nothing there (an empty file): nothing of the other program's to keep.
    if (currentText.empty()) return std::string(mineText);
    const std::vector<Section> baseline = parse(baselineText);
    const std::vector<Section> mine = parse(mineText);
    std::vector<Section> current = parse(currentText);

    for (const Section& section : mine) {
        if (section.header.empty()) continue;  // lines before any section hold no entries we write
        const Section* base = findSection(baseline, section.name);
        // Unchanged here, so the other program's version stands, even if it removed the section.
        if (base != nullptr && sameEntries(*base, section)) continue;
        Section* theirs = findSection(current, section.name);
        if (theirs == nullptr) {
            // A section changed here but gone from the file comes back whole.
            appendSection(current, section);
            continue;
        }
        if (base != nullptr && !onlyValuesChanged(*base, section)) {
            // Written anew whole (a table): it replaces theirs whole, keeping
            // the empty lines that part theirs from the next section.
            Section replaced = section;
            replaced.header = theirs->header;
            while (!replaced.lines.empty() && trimmed(replaced.lines.back().text).empty()) replaced.lines.pop_back();
            std::string& tail = replaced.lines.empty() ? replaced.header : replaced.lines.back().text;
            if (!endsLine(tail)) tail += "\r\n";
            size_t blanks = theirs->lines.size();
            while (blanks > 0 && trimmed(theirs->lines[blanks - 1].text).empty()) --blanks;
            // Their trailing empty lines must be copied before the assignment below overwrites
            // them.
            replaced.lines.insert(replaced.lines.end(), theirs->lines.begin() + static_cast<std::ptrdiff_t>(blanks),
                                  theirs->lines.end());
            *theirs = std::move(replaced);
            continue;
        }
        for (const Line& line : section.lines) {
            if (!line.entry) continue;
            const Line* was = base != nullptr ? base->find(line.key) : nullptr;
            // Skipping values unchanged here keeps the other program's. If both read Port=80 and
            // Speed=1, it saved Port=81 and this side set Speed=2, the result has Port=81 and
            // Speed=2. If both changed one key, this side's value wins.
            if (was != nullptr && was->value == line.value) continue;
            if (Line* found = theirs->find(line.key)) {
                std::string text = line.text;
                // Our line may have been the last of its text, without a line end; in the middle
                // of theirs it would run into the next line.
                if (!endsLine(text) && endsLine(found->text)) text += "\r\n";
                found->text = std::move(text);
                found->key = line.key;
                found->value = line.value;
            } else {
                addEntry(*theirs, line);
            }
        }
    }
    for (const Section& section : baseline) {
        // Only sections known to the baseline can go. One that the other program added is not in
        // it and stays.
        if (section.header.empty() || findSection(mine, section.name) != nullptr) continue;
        for (size_t i = 0; i < current.size(); ++i) {
            if (!current[i].header.empty() && sameName(current[i].name, section.name)) {
                current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
                // The erase shifts the later sections down, and one removal for each dropped
                // section is enough, so the search ends here.
                break;
            }
        }
    }
    return render(current);
}
