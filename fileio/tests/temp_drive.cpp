/*
 * Gives the file layer's tests real directories to work on, reached by host calls that go around
 * the DOS layer, so that what the layer did can be checked from outside. A TempDrive builds its
 * directory and configuration first and then makes them the current machine; its file helpers all
 * work on names directly under the drive directory. A SmallTmpfs is a separate mount whose space
 * is used up by a filler file and partly given back by shortening it. Both objects record whether
 * setting up worked, and a test must ask before relying on them.
 */
#include "fileio/tests/temp_drive.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "platform/dos/dos.h"

namespace fs = std::filesystem;

namespace {

std::string makeTempDir(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable buffer with its own ending zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return {};
    return name.data();
}

}  // namespace

TempDrive::TempDrive(const std::string& driveDir) {
    root = makeTempDir("zorbin-fileio-");
    if (root.empty()) return;
    drive = driveDir.empty() ? root + "/c" : driveDir;
    std::error_code ignored;
    fs::create_directories(drive, ignored);
    // The stream is a temporary object, so it is flushed and closed at the end of this statement,
    // before useMachine is called.
    std::ofstream(root + "/MACHINE.CFG") << "drive C = " << drive << "\n";
    ready_ = dos::useMachine(root) == 0;
}

// Only the machine directory is deleted. A drive directory that was passed in and lies elsewhere
// stays with its caller.
TempDrive::~TempDrive() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
}

void TempDrive::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(host(name), std::ios::binary) << bytes;
}

// A missing file reads as an empty text, so exists() is needed to tell the two apart.
std::string TempDrive::read(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDrive::exists(const std::string& name) const {
    return ::access(host(name).c_str(), F_OK) == 0;
}

unsigned TempDrive::mode(const std::string& name) const {
    struct stat st {};
    if (::stat(host(name).c_str(), &st) != 0) return 0;
    // The mask drops the file type and keeps the permission bits with set-id and sticky. A result
    // of 0 can also mean that the file is missing.
    return st.st_mode & 07777;
}

void TempDrive::setMode(const std::string& name, unsigned mode) const {
    ::chmod(host(name).c_str(), mode);
}

std::string TempDrive::listing() const {
    // Directory entries come in no fixed order; the set sorts them so that tests can compare one
    // fixed text.
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(drive, ignored)) names.insert(entry.path().filename());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

SmallTmpfs::SmallTmpfs(const std::string& sizeOption) {
    dir = makeTempDir("zorbin-tmpfs-");
    if (dir.empty() || ::geteuid() != 0) return;
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, sizeOption.c_str()) == 0;
}

SmallTmpfs::~SmallTmpfs() {
    // MNT_DETACH takes the mount away even while a file on it is still open. It has to go before
    // rmdir, which cannot remove a directory that is a mount point.
    if (mounted_) ::umount2(dir.c_str(), MNT_DETACH);
    if (!dir.empty()) ::rmdir(dir.c_str());
}

void SmallTmpfs::fill(const std::string& name) const {
    int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    // The size is halved from 4096 down to 1 whenever a write falls short, so the last free bytes
    // are used up too.
    std::vector<char> block(4096, 'F');
    // Big blocks first, then smaller ones, until not one byte more fits.
    for (size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

void SmallTmpfs::release(long bytes, const std::string& name) const {
    std::string path = dir + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    // Asking for more than the filler holds empties it: with 4096 bytes written and 8192 asked
    // for, the new size is 0 and not negative.
    long size = st.st_size > bytes ? st.st_size - bytes : 0;
    if (::truncate(path.c_str(), size) != 0) return;
}
