// A throw-away DOS machine for the catalogue's tests: a temporary host
// directory with one host directory per drive and a MACHINE.CFG mapping
// them, made current for the process, with drive C's root as the current
// directory (where PWAD.LST lives). Removed again by the destructor.
#pragma once

#include <string>

class TestMachine {
public:
    // Maps each letter of `drives` ("CD") to a fresh host directory.
    explicit TestMachine(const char* drives = "C");
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    bool ok() const { return ready; }
    // Host path of `relative` (with "/" separators) on `drive`.
    std::string host(char drive, const std::string& relative = "") const;
    // Makes the host directories of `relative` on `drive`.
    void makeDirs(char drive, const std::string& relative) const;
    // Writes a host file (its directories are made first).
    void writeFile(char drive, const std::string& relative, const std::string& bytes) const;
    // Reads a host file; empty when missing.
    std::string readFile(char drive, const std::string& relative) const;
    bool exists(char drive, const std::string& relative) const;

private:
    std::string root;
    std::string previousDir;
    bool ready = false;
};
