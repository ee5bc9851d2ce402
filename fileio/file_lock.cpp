/*
 * Holds a lock on one byte through a handle of its own: acquire opens the file and locks, release
 * unlocks and closes, and the destructor relies on release.
 */
#include "fileio/file_lock.h"

#include "platform/dos/dos.h"

FileLock::~FileLock() { release(); }

int FileLock::acquire(const char* lockFileName, uint32_t slot, bool wait) {
    // An earlier lock is given up first, even if the new one then fails.
    release();
    int lockHandle = -1;
    int result = dos::open(lockFileName, dos::openReadWrite, lockHandle);
    if (result == dos::errFileNotFound) {
        result = dos::createNew(lockFileName, lockHandle);
        // Made by another program a moment ago: open that one.
        if (result == dos::errFileExists) result = dos::open(lockFileName, dos::openReadWrite, lockHandle);
    }
    if (result != 0) return result;
    result = dos::lockRegion(lockHandle, slot, 1, wait);
    if (result != 0) {
        dos::close(lockHandle);
        return result;
    }
    // Set only once the lock is granted, so held() is never true without it.
    handle = lockHandle;
    heldSlot = slot;
    return 0;
}

void FileLock::release() {
    if (handle == -1) return;
    dos::unlockRegion(handle, heldSlot, 1);
    dos::close(handle);
    handle = -1;
}
