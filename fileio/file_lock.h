// FileLock: one byte of a lock file, held by one program at a time.
//
// Programs that share a directory (two front ends on one machine) take
// turns at work that must not interleave, such as replacing a settings file
// or the PWAD list, by locking a byte of a small file beside it. Each kind
// of work has its byte (its slot), so one kind never waits for another.
// The lock file is made when missing and never removed (removing it would
// let a later program lock a new file while an earlier one holds the old).
// A lock ends with release, with the object, and when the program ends
// however it ends.
#pragma once

#include <cstdint>

// The front end's lock file, beside its settings and its PWAD list, and the
// slot of each kind of work that takes turns there.
inline constexpr const char* frontEndLockName = "ZORBIN.LCK";
enum FrontEndLockSlot : uint32_t {
    catalogueLockSlot = 0,  // a rescan, from the first drive to PWAD.LST replaced
    settingsLockSlot = 1,   // a save of ZORBIN.INI
};

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks byte `slot` of `lockFileName` (a DOS path), waiting for another
    // holder to let go when `wait` is set. Returns 0 when held, the DOS
    // errLockViolation (33) when another program holds it and `wait` is
    // clear, or the DOS error that kept the lock file from being opened or
    // made (a write-protected directory): the caller then goes on without
    // the lock, as nothing else can work there either.
    int acquire(const char* lockFileName, uint32_t slot, bool wait);
    // Lets go of the lock (nothing when none is held).
    void release();
    bool held() const { return handle != -1; }

private:
    int handle = -1;
    uint32_t heldSlot = 0;
};
