#include "platform/dos/alias_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace dos {
namespace {

std::string escapeHostName(const std::string& name) {
    std::string text;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            text += code;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string unescapeHostName(const std::string& text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            name += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            name += text[i];
        }
    }
    return name;
}

bool readWholeFile(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[8192];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return got == 0;
}

std::string tableDirectory(const std::string& machineDir) { return machineDir + "/ALIASES"; }

using TableKey = std::pair<uint64_t, uint64_t>;
struct TableKeyHash {
    size_t operator()(const TableKey& key) const {
        return std::hash<uint64_t>()(key.first * 0x9E3779B97F4A7C15ULL ^ key.second);
    }
};

std::string keyText(const TableKey& key) {
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(key.first),
                  static_cast<unsigned long long>(key.second));
    return name;
}

bool parseKey(const std::string& text, TableKey& key) {
    unsigned long long device = 0, inode = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%llx-%llx%n", &device, &inode, &used) != 2 || size_t(used) != text.size()) {
        return false;
    }
    key = TableKey{device, inode};
    return true;
}

// The machine's aliases, read once per machine: the journal ALIASES/JOURNAL
// of every name given ("<device>-<inode><TAB>SHORT<TAB>host name" a line,
// appended under the lock, later lines winning), on top of the table files
// of one directory each that earlier versions wrote (still read, never
// written again). A process takes in what others appended when it has
// names of its own to record, under the lock, before it decides them.
class AliasStore {
public:
    explicit AliasStore(std::string machineDir) : machineDir_(std::move(machineDir)) {
        // Which directories have a table file of their own: one listing of
        // ALIASES, not a look for each directory.
        if (DIR* dir = ::opendir(tableDirectory(machineDir_).c_str())) {
            while (struct dirent* item = ::readdir(dir)) {
                TableKey key;
                if (parseKey(item->d_name, key)) tableFiles_.insert(key);
            }
            ::closedir(dir);
        }
        journal_ = ::open(journalPath().c_str(), O_RDONLY | O_CLOEXEC);
        catchUp();
    }
    ~AliasStore() {
        if (journal_ >= 0) ::close(journal_);
    }
    AliasStore(const AliasStore&) = delete;
    AliasStore& operator=(const AliasStore&) = delete;

    const std::string& machineDir() const { return machineDir_; }

    // The table of directory `key` as this process knows it.
    AliasTable& table(const TableKey& key) {
        Known& known = known_[key];
        if (!known.built) {
            known.built = true;
            if (tableFiles_.count(key)) {
                std::string text;
                if (readWholeFile(tableDirectory(machineDir_) + "/" + keyText(key), text)) {
                    known.table = parseAliasTable(text);
                }
            }
            for (const auto& [shortName, hostName] : known.pending) known.table.set(shortName, hostName);
            known.pending.clear();
            known.pending.shrink_to_fit();
        }
        return known.table;
    }

    // Short names for one directory, recorded when new ones were given.
    void give(const TableKey& key, const std::vector<std::string>& hostNames, std::vector<std::string>& shortNames) {
        AliasTable& known = table(key);
        AliasTable trial = known;
        if (!assignShortNames(hostNames, trial, shortNames)) {
            known = std::move(trial);
            return;
        }
        // New names were given: decide them again under the lock, from the
        // table as the journal has it now, in case another process got
        // there first, and append what is new.
        ::mkdir(tableDirectory(machineDir_).c_str(), 0755);
        int lock = ::open((tableDirectory(machineDir_) + "/LOCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0) {  // a read-only machine: the names hold for this run
            known = std::move(trial);
            return;
        }
        while (::flock(lock, LOCK_EX) != 0) {
            if (errno != EINTR) break;
        }
        openForAppending();
        AliasTable& current = table(key);
        if (!catchUp(&key)) {
            // No other process recorded names for this directory meanwhile:
            // the names just given stand.
            append(key, current, trial);
            current = std::move(trial);
        } else {
            AliasTable before = current;
            if (assignShortNames(hostNames, current, shortNames)) append(key, before, current);
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }

private:
    struct Known {
        bool built = false;
        AliasTable table;
        std::vector<std::pair<std::string, std::string>> pending;  // journal lines before it was built
    };

    std::string journalPath() const { return tableDirectory(machineDir_) + "/JOURNAL"; }

    void openForAppending() {
        if (writable_) return;
        int fd = ::open(journalPath().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        if (journal_ >= 0) ::close(journal_);
        journal_ = fd;
        writable_ = true;
    }

    // Takes in the complete lines appended since the last look; true when
    // one of them was for directory `watched`.
    bool catchUp(const TableKey* watched = nullptr) {
        if (journal_ < 0) return false;
        struct stat info {};
        if (fstat(journal_, &info) != 0 || info.st_size <= read_) return false;
        std::string text(static_cast<size_t>(info.st_size - read_), '\0');
        size_t got = 0;
        while (got < text.size()) {
            ssize_t part = ::pread(journal_, text.data() + got, text.size() - got, read_ + off_t(got));
            if (part < 0 && errno == EINTR) continue;
            if (part <= 0) break;
            got += static_cast<size_t>(part);
        }
        text.resize(got);
        size_t start = 0;
        bool seen = false;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            TableKey key;
            if (takeLine(std::string_view(text).substr(start, end - start), key) && watched != nullptr &&
                key == *watched) {
                seen = true;
            }
        }
        read_ += off_t(start);
        return seen;
    }

    // One journal line into the tables; false when it is no valid line.
    bool takeLine(std::string_view line, TableKey& key) {
        size_t first = line.find('\t');
        if (first == std::string_view::npos) return false;
        size_t second = line.find('\t', first + 1);
        if (second == std::string_view::npos || second == first + 1 || second + 1 >= line.size()) return false;
        if (!parseKey(std::string(line.substr(0, first)), key)) return false;
        std::string shortName(line.substr(first + 1, second - first - 1));
        std::string hostName = unescapeHostName(std::string(line.substr(second + 1)));
        Known& known = known_[key];
        if (known.built) known.table.set(shortName, hostName);
        else known.pending.emplace_back(std::move(shortName), std::move(hostName));
        return true;
    }

    // Appends the names `after` holds that `before` did not, upper-case
    // forms of plain names left out. A write that fails is taken back, so
    // the journal never holds half a line.
    void append(const TableKey& key, const AliasTable& before, const AliasTable& after) {
        if (!writable_) return;
        std::string lines;
        std::string prefix = keyText(key) + "\t";
        for (const auto& [shortName, hostName] : after.hostOfShort) {
            auto old = before.hostOfShort.find(shortName);
            if (old != before.hostOfShort.end() && old->second == hostName) continue;
            if (isRecordedUpperCasing(shortName, hostName)) continue;
            lines += prefix + shortName + "\t" + escapeHostName(hostName) + "\n";
        }
        if (lines.empty()) return;
        struct stat info {};
        if (fstat(journal_, &info) != 0) return;
        // Writers append under the lock only: half a line at the end was
        // left by one that died while writing, and goes.
        if (info.st_size > read_) {
            if (ftruncate(journal_, read_) != 0) return;
            info.st_size = read_;
        }
        size_t written = 0;
        while (written < lines.size()) {
            ssize_t done = ::write(journal_, lines.data() + written, lines.size() - written);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) break;
            written += static_cast<size_t>(done);
        }
        if (written < lines.size()) {
            if (ftruncate(journal_, info.st_size) != 0) return;
        }
        // What this process appended is known to it already.
        read_ = info.st_size + (written == lines.size() ? off_t(lines.size()) : 0);
    }

    std::string machineDir_;
    std::unordered_set<TableKey, TableKeyHash> tableFiles_;
    std::unordered_map<TableKey, Known, TableKeyHash> known_;
    int journal_ = -1;
    bool writable_ = false;
    off_t read_ = 0;
};

std::unique_ptr<AliasStore>& currentStore() {
    static std::unique_ptr<AliasStore> store;
    return store;
}

}  // namespace

std::string formatAliasTable(const AliasTable& table) {
    std::string text;
    for (const auto& [shortName, hostName] : table.hostOfShort) {
        text += shortName + "\t" + escapeHostName(hostName) + "\n";
    }
    return text;
}

AliasTable parseAliasTable(const std::string& text) {
    AliasTable table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
        table.set(line.substr(0, tab), unescapeHostName(line.substr(tab + 1)));
    }
    return table;
}

void giveShortNames(const std::string& machineDir, uint64_t device, uint64_t inode,
                    const std::vector<std::string>& hostNames, std::vector<std::string>& shortNames) {
    if (machineDir.empty()) {
        AliasTable table;
        assignShortNames(hostNames, table, shortNames);
        return;
    }
    std::unique_ptr<AliasStore>& store = currentStore();
    if (!store || store->machineDir() != machineDir) store = std::make_unique<AliasStore>(machineDir);
    store->give(TableKey{device, inode}, hostNames, shortNames);
}

void forgetAliases() { currentStore().reset(); }

}  // namespace dos
