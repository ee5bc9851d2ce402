// The KEYBUF file, locked for every operation.
#include "platform/keyboard/machine_buffer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/dos/dos.h"

namespace keyboard {

namespace {

// An open, locked KEYBUF; unlocked and closed when it goes.
class LockedFile {
public:
    // Waits until any other holder of the lock has let go. Nothing is thrown on failure, so
    // callers must test ok() before using the file. Opening does not truncate, so waiting keys
    // survive.
    explicit LockedFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        int result;
        // A signal can interrupt the wait for the lock, which is then started again.
        do result = ::flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(fd_);
            // Makes ok() false and keeps the destructor from closing the descriptor a second time.
            fd_ = -1;
        }
    }
    ~LockedFile() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    }
    // A copy would close the same descriptor twice and could drop the lock while the other object
    // still relies on it.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool ok() const { return fd_ >= 0; }

    // Reads at most 30 bytes, continuing after short reads. A read error ends the loop as the end
    // of the file does, and an odd last byte is ignored: five bytes give two keys.
    std::vector<uint16_t> load() {
        uint8_t bytes[2 * bufferCapacity];
        size_t total = 0;
        while (total < sizeof bytes) {
            ssize_t got = ::pread(fd_, bytes + total, sizeof bytes - total, static_cast<off_t>(total));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            total += static_cast<size_t>(got);
        }
        std::vector<uint16_t> keys;
        for (size_t i = 0; i + 1 < total; i += 2) keys.push_back(keyCode(bytes[i], bytes[i + 1]));
        return keys;
    }

    // Overwrites from the start of the file and cuts the length last. Going from three keys to two
    // writes 4 bytes and shrinks the file from 6; without the cut the old last key would reappear.
    // An empty list writes nothing and leaves an empty file.
    bool store(const std::vector<uint16_t>& keys) {
        std::vector<uint8_t> bytes;
        for (uint16_t key : keys) {
            bytes.push_back(static_cast<uint8_t>(key & 0xFF));
            bytes.push_back(static_cast<uint8_t>(key >> 8));
        }
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += static_cast<size_t>(put);
        }
        return ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
    }

private:
    int fd_ = -1;
};

// Each change loads and stores under a single LockedFile, so another process using the same lock
// cannot slip in between. No keys are cached here, so changes made by other processes are seen at
// the next call.
class FileBuffer : public KeyboardBuffer {
public:
    explicit FileBuffer(std::string directory) : directory_(std::move(directory)) {}

    int push(uint8_t character, uint8_t scanCode) override {
        LockedFile file(path());
        // The caller gets the same 0 for a file that cannot be opened as for a full buffer.
        if (!file.ok()) return 0;
        std::vector<uint16_t> keys = file.load();
        if (keys.size() >= bufferCapacity) return 0;
        keys.push_back(keyCode(character, scanCode));
        return file.store(keys) ? 1 : 0;
    }

    bool pop(uint16_t& key) override {
        LockedFile file(path());
        if (!file.ok()) return false;
        std::vector<uint16_t> keys = file.load();
        if (keys.empty()) return false;
        key = keys.front();
        keys.erase(keys.begin());
        // The key is assigned before the store, so it may have changed even when the result is
        // false.
        return file.store(keys);
    }

    std::vector<uint16_t> peekAll() override {
        LockedFile file(path());
        if (!file.ok()) return {};
        return file.load();
    }

    void clear() override {
        LockedFile file(path());
        if (file.ok()) file.store({});
    }

private:
    // Empty when there is no machine: the open then fails and nothing is kept.
    std::string path() const {
        // With no fixed directory the machine is looked up on each call, not when the buffer is
        // made.
        std::string directory = directory_;
        if (directory.empty()) {
            dos::useMachineFromEnvironment();
            directory = dos::machineDir();
        }
        if (directory.empty()) return {};
        return directory + "/" + bufferFileName;
    }

    std::string directory_;
};

}  // namespace

std::unique_ptr<KeyboardBuffer> makeFileBuffer(const std::string& directory) {
    return std::make_unique<FileBuffer>(directory);
}

std::unique_ptr<KeyboardBuffer> makeMachineBuffer() {
    // The empty directory is what makes path() ask for the current machine.
    return makeFileBuffer({});
}

}  // namespace keyboard
