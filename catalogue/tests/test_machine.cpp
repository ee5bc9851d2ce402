/*
 * Sets up a temporary directory that serves as a DOS machine, one host directory per drive, and
 * removes it at the end. The constructor writes MACHINE.CFG, enters the first drive and only then
 * has the DOS layer read the configuration. The file helpers work on host paths, so tests can
 * prepare and inspect files without the DOS layer.
 */
#include "catalogue/tests/test_machine.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/dos/dos.h"

namespace fs = std::filesystem;

TestMachine::TestMachine(const char* drives) {
    char pattern[] = "/tmp/zorbin-catalogue-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array. On failure root
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern) == nullptr) return;
    root = pattern;
    std::string config;
    for (const char* d = drives; *d; ++d) {
        // Directories are named by capital letters, and host() does not change case, so "cD" gives
        // drive_C and drive_D.
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*d)));
        fs::create_directories(host(letter));
        config += std::string("drive ") + letter + " = " + host(letter) + "\n";
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // useMachine reads it.
    std::ofstream(root + "/MACHINE.CFG") << config;
    char* cwd = getcwd(nullptr, 0);
    if (cwd != nullptr) {
        previousDir = cwd;
        std::free(cwd);
    }
    if (chdir(host(static_cast<char>(std::toupper(static_cast<unsigned char>(drives[0])))).c_str()) != 0)
        return;
    ready = dos::useMachine(root) == 0;
}

TestMachine::~TestMachine() {
    // The process leaves the directory before it is deleted.
    if (!previousDir.empty() && chdir(previousDir.c_str()) != 0) {
        // Nothing more to do: the directory is removed below either way.
    }
    if (!root.empty()) {
        std::error_code ignored;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        fs::remove_all(root, ignored);
    }
}

std::string TestMachine::host(char drive, const std::string& relative) const {
    std::string path = root + "/drive_" + drive;
    if (!relative.empty()) path += "/" + relative;
    return path;
}

void TestMachine::makeDirs(char drive, const std::string& relative) const {
    fs::create_directories(host(drive, relative));
}

void TestMachine::writeFile(char drive, const std::string& relative, const std::string& bytes) const {
    fs::path path = host(drive, relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestMachine::readFile(char drive, const std::string& relative) const {
    std::ifstream in(host(drive, relative), std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    content << in.rdbuf();
    return content.str();
}

bool TestMachine::exists(char drive, const std::string& relative) const {
    return fs::exists(host(drive, relative));
}
