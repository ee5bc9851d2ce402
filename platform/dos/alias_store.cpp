#include "platform/dos/alias_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

bool writeWholeFile(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < text.size()) {
        ssize_t done = ::write(fd, text.data() + written, text.size() - written);
        if (done <= 0) break;
        written += static_cast<size_t>(done);
    }
    bool ok = written == text.size() && ::close(fd) == 0;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::string tableDirectory(const std::string& machineDir) { return machineDir + "/ALIASES"; }

std::string tablePath(const std::string& machineDir, uint64_t device, uint64_t inode) {
    char name[64];
    std::snprintf(name, sizeof name, "/%llx-%llx", static_cast<unsigned long long>(device),
                  static_cast<unsigned long long>(inode));
    return tableDirectory(machineDir) + name;
}

AliasTable loadTable(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) return AliasTable();
    return parseAliasTable(text);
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
    std::string path = tablePath(machineDir, device, inode);
    AliasTable table = loadTable(path);
    if (!assignShortNames(hostNames, table, shortNames)) return;

    // New names were given: record them under the lock, starting again
    // from the table as it is now, in case another process got there first.
    ::mkdir(tableDirectory(machineDir).c_str(), 0755);
    int lock = ::open((tableDirectory(machineDir) + "/LOCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return;  // a read-only machine: the names hold for this run
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) break;
    }
    table = loadTable(path);
    if (assignShortNames(hostNames, table, shortNames)) writeWholeFile(path, formatAliasTable(table));
    ::flock(lock, LOCK_UN);
    ::close(lock);
}

}  // namespace dos
