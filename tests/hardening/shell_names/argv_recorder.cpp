// A stand-in for the engine and the map editor: notes exactly what it was
// started with and ends with 0.
//
// It writes "<its own host file>.argv" (found through /proc/self/exe, since
// inside a machine argv[0] is a DOS path): its working directory, then
// every argument from argv[0] on, each ended by a zero byte, so a test sees
// the bytes that arrived (blanks, quotes and line feeds included) with no
// shell or quoting between.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) return 1;
    std::string record;
    char cwd[PATH_MAX];
    record += ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    record += '\0';
    for (int i = 0; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    // Written under a temporary name and renamed, so a reader never sees
    // half a record.
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 2;
    const std::string path = std::string(self, static_cast<size_t>(length)) + ".argv";
    const std::string temporary = path + ".part";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 2;
    size_t written = 0;
    while (written < record.size()) {
        ssize_t done = ::write(fd, record.data() + written, record.size() - written);
        if (done <= 0) break;
        written += static_cast<size_t>(done);
    }
    bool ok = written == record.size();
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) return 2;
    return 0;
}
