// A throw-away machine for the file layer's tests: a directory under /tmp
// with MACHINE.CFG and drive C: mapped to its "c" subdirectory, made the
// current machine. Removed again when the object goes.
#pragma once

#include <string>

class TempDrive {
public:
    // `driveDir`, when given, is used as drive C: instead of <root>/c.
    explicit TempDrive(const std::string& driveDir = "");
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    bool ready() const { return ready_; }
    // Host path of a file in the root of C:.
    std::string host(const std::string& name) const { return drive + "/" + name; }
    // DOS path of a file in the root of C: ("C:\NAME").
    static std::string dosPath(const std::string& name) { return "C:\\" + name; }

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Host permission bits of a file.
    unsigned mode(const std::string& name) const;
    void setMode(const std::string& name, unsigned mode) const;
    // Names in the root of C:, sorted.
    std::string listing() const;

    std::string root;   // the machine directory
    std::string drive;  // host directory of C:

private:
    bool ready_ = false;
};

// A small tmpfs mounted for a full-disk test; mounted() is false when the
// process may not mount (not root), and the test skips.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& sizeOption = "size=64k");
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    // Writes a filler file until the file system is full.
    void fill(const std::string& name = "FILLER") const;
    // Frees `bytes` of the filler again (rounded to the tmpfs's pages).
    void release(long bytes, const std::string& name = "FILLER") const;

    std::string dir;

private:
    bool mounted_ = false;
};
