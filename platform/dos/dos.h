// The DOS view of a machine: drives mapped onto host directories, DOS paths,
// 8.3 names, attributes, find first / find next, handles, packed dates,
// DOS error numbers, free space and child programs.
//
// A machine is a host directory holding MACHINE.CFG (see machine.h). Every
// call here works on the process's current machine, found through the
// environment variable DOSMACHINE unless a test installed one with
// useMachine(). The system's code calls these functions and never POSIX.
//
// Conventions: functions return 0 on success or a DOS error number (see
// DosError); values come back through reference arguments. Nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dos {

// DOS error numbers, as INT 21h reports them.
enum DosError : int {
    errNone = 0,
    errInvalidFunction = 1,
    errFileNotFound = 2,
    errPathNotFound = 3,
    errTooManyOpenFiles = 4,
    errAccessDenied = 5,
    errInvalidHandle = 6,
    errNotEnoughMemory = 8,
    errInvalidDrive = 15,
    errRemoveCurrentDir = 16,
    errNotSameDevice = 17,
    errNoMoreFiles = 18,
    errWriteFault = 29,
    errLockViolation = 33,
    errDiskFull = 39,
    errFileExists = 80,
};

// The standard message text for a DOS error number ("File not found", ...);
// "Unknown error" for numbers without one. Never null.
const char* errorMessage(int code);

// Attribute bits of the find record and of getAttributes.
enum Attribute : uint8_t {
    attrReadOnly = 0x01,
    attrHidden = 0x02,
    attrSystem = 0x04,
    attrVolume = 0x08,
    attrDirectory = 0x10,
    attrArchive = 0x20,
};

// Longest DOS path, drive and terminating zero included.
constexpr int maxPath = 80;

// ---- The machine ---------------------------------------------------------

// Makes the machine in host directory `machineDir` the current one for this
// process (reads its MACHINE.CFG; relative drive directories in it are
// taken from `machineDir`). A drive mapped onto the host's process or
// kernel views (/proc, /sys, or a link into them) is refused and stays
// unmapped: walking it would follow other processes' directories. Returns 0, or a DOS error number when the
// directory or its MACHINE.CFG cannot be read. Also resets the DOS current
// drive and directory to the drive holding the host working directory
// (drive C:, or the first mapped one, at its root when none holds it).
int useMachine(const std::string& machineDir);

// Makes the machine named by DOSMACHINE current, once; later calls return
// the first result. A machine already installed by useMachine counts as
// the environment's (0). Returns 0, or errPathNotFound when DOSMACHINE is
// unset or names no machine.
int useMachineFromEnvironment();

// Why useMachine(`machineDir`) fails, naming the path it looked at: "/m
// does not exist", "/m is not a directory", "/m/MACHINE.CFG is missing",
// "/m/MACHINE.CFG cannot be read"; empty when it would succeed.
std::string machineProblem(const std::string& machineDir);

// The same for the machine DOSMACHINE names: "DOSMACHINE is not set", or
// "DOSMACHINE names /m: /m does not exist" and so on.
std::string environmentMachineProblem();

// Host directory of the current machine; empty when there is none.
std::string machineDir();

// True when the host working directory lies inside one of the drives (the
// DOS current directory then stands for it); false when the program was
// started from elsewhere and the current directory is only a drive's root.
bool workingDirectoryInside();

// ---- Paths -------------------------------------------------------------

// Canonical absolute DOS form of `dosPath` ("C:\WADS\X.WAD"), resolved
// against the current drive and directories, with "." and ".." applied and
// letters in upper case. Does not touch the host. Returns 0 or an error
// (errInvalidDrive for an unmapped drive, errPathNotFound when too long).
int fullPath(const std::string& dosPath, std::string& absolute);

// Host path of an existing file or directory named by `dosPath`; each
// component is matched without regard to case (an exact match wins) or by
// its 8.3 alias. A name written exactly as DOS shows an entry (its 8.3 name
// in upper case) always means that entry, so what a find listed opens the
// same file even after a case twin appears. Returns 0, errFileNotFound
// (last component missing), errPathNotFound (a directory on the way
// missing, or too long) or errInvalidDrive.
int resolvePath(const std::string& dosPath, std::string& hostPath);

// As resolvePath, but the last component need not exist: gives the host
// path a new file of that name would get (the directory must exist). As in
// DOS, a new name is upper case and cut to 8.3 ("zorbin.ini" becomes the
// host file ZORBIN.INI, "longfilename.txt" LONGFILE.TXT); lookups cut an
// over-long name the same way when nothing matches it as given.
int resolveForCreate(const std::string& dosPath, std::string& hostPath);

// What an existing directory named by `dosPath` is on the host: its device
// and inode (links followed) and whether its last component is a symbolic
// link. Lets a directory walk see that two DOS paths lead into one host
// directory. Returns 0, or errPathNotFound when it names no directory.
struct DirectoryIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool isLink = false;
};
int directoryIdentity(const std::string& dosPath, DirectoryIdentity& identity);

// DOS path of a host path inside one of the drives (the longest matching
// drive wins), components shown by their 8.3 names. Returns 0, or
// errPathNotFound when the host path lies outside every drive.
int hostToDosPath(const std::string& hostPath, std::string& dosPath);

// ---- Files ---------------------------------------------------------------

enum OpenMode : int {
    openRead = 0,       // existing file, read only
    openWrite = 1,      // existing file, write only
    openReadWrite = 2,  // existing file, read and write
};
enum SeekOrigin : int { seekSet = 0, seekCur = 1, seekEnd = 2 };

// Opens an existing file. A read-only file (owner write bit clear) is
// refused for writing with errAccessDenied, also for root.
int open(const std::string& dosPath, int mode, int& handle);
// Creates or truncates a file for reading and writing.
int create(const std::string& dosPath, int& handle);
// Creates a new file for reading and writing, as DOS's "create new file":
// errFileExists when the name is taken, also by a file another process
// creates at the same moment, so two writers never share one file.
int createNew(const std::string& dosPath, int& handle);
int close(int handle);
// One read or write; `done` gets the byte count (a short count is no error).
// A write of zero bytes writes nothing (it does not cut the file as DOS's
// does). Handles 0, 1 and 2 are standard input, output and error; files
// get the lowest free handle from 5 up, at most 255 in all.
int read(int handle, void* buffer, uint32_t count, uint32_t& done);
int write(int handle, const void* buffer, uint32_t count, uint32_t& done);
int seek(int handle, int32_t offset, int origin, int32_t& newPosition);
// Reads up to `count` bytes from byte `position` of the file, which is left
// where it stood; `done` as for read (fewer only at the end of the file).
int readAt(int handle, uint32_t position, void* buffer, uint32_t count, uint32_t& done);
// Copies up to `count` bytes from where file `fromHandle` stands to where
// `toHandle` stands; both move on by what was copied. The host copies the
// bytes itself where both files allow it; otherwise they go through
// `buffer` (`bufferSize` bytes, at least one) by reads and writes. `done`
// gets the bytes copied: fewer than `count` without an error only when the
// source ended. A write that takes fewer bytes than it was given is a full
// disk: errDiskFull, with `done` the bytes copied before it.
int copyData(int fromHandle, int toHandle, uint32_t count, void* buffer, uint32_t bufferSize, uint32_t& done);
// Forces the file's data to the disk (used before a file it replaces is
// deleted, so that a crash never loses both).
int commit(int handle);
// DOS packed time and date of an open file.
int getFileTime(int handle, uint16_t& time, uint16_t& date);
int setFileTime(int handle, uint16_t time, uint16_t date);

int remove(const std::string& dosPath);
// Rename as DOS does it: refuses an existing target (errAccessDenied).
int rename(const std::string& from, const std::string& to);
// Replaces `target` by `source` in one step (a temporary file renamed over
// the old one). The target keeps its permissions; a read-only target is
// refused with errAccessDenied and left as it was.
int replace(const std::string& source, const std::string& target);
int makeDirectory(const std::string& dosPath);
int removeDirectory(const std::string& dosPath);
int getAttributes(const std::string& dosPath, uint8_t& attributes);

// ---- Region locks (DOS function 5Ch) --------------------------------------

// Locks `length` bytes from `offset` of a file open for writing, for this
// handle alone: any other handle, of this process or another, that asks
// for an overlapping region gets errLockViolation, or with `wait` waits
// until it is free. The lock ends with unlockRegion, with close, and when
// the process ends however it ends, so a killed program leaves none behind.
// A handle open for reading only is refused (errAccessDenied).
int lockRegion(int handle, uint32_t offset, uint32_t length, bool wait = false);
int unlockRegion(int handle, uint32_t offset, uint32_t length);

// ---- Find first / find next ---------------------------------------------

// The DOS find record, plus the snapshot the search walks. The snapshot
// holds no host handle, so a search may be abandoned at any point.
struct FindData {
    uint8_t attrib = 0;
    uint16_t time = 0;  // DOS packed time
    uint16_t date = 0;  // DOS packed date
    uint32_t size = 0;  // capped at 0xFFFFFFFF
    char name[13] = {}; // 8.3 name as NAME.EXT, zero-terminated

    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot;
    size_t next = 0;
};

// Entries matching `pattern` (a DOS path whose last component may hold
// * and ?), in name order. Hidden, system and directory entries come only
// when their bit is in `attrMask`; "." and ".." are listed in
// subdirectories. Returns 0 with the first match, errNoMoreFiles (or
// errFileNotFound / errPathNotFound / errInvalidDrive) otherwise.
int findFirst(const std::string& pattern, uint8_t attrMask, FindData& data);
// As findFirst, but only entries that have every attribute in
// `requiredAttributes` are listed (attrDirectory: subdirectories alone,
// "." and ".." among them). Entries left out are not looked at on the host.
int findFirst(const std::string& pattern, uint8_t attrMask, uint8_t requiredAttributes, FindData& data);
int findNext(FindData& data);

// DOS wildcard match of an 8.3 name against a pattern, case-insensitive,
// name and extension matched as separate blank-padded fields.
bool wildcardMatch(const char* pattern, const char* name);

// ---- Drives and current directory ----------------------------------------

bool driveMapped(int drive);   // drive 0 = A:
int currentDrive();            // 0 = A:
int setCurrentDrive(int drive);
// Current directory of a drive without drive and leading backslash
// ("WADS\NEW", "" for the root), as INT 21h function 47h gives it.
int currentDirectory(int drive, std::string& directory);
// Changes the current directory (of the path's drive; the current drive
// is changed only by setCurrentDrive).
int changeDirectory(const std::string& dosPath);
// Free bytes on a drive, capped at what DOS's 16-bit fields can report
// (65535 clusters of 64 sectors of 512 bytes), so 32-bit arithmetic on it
// never wraps.
int freeSpace(int drive, uint32_t& bytes);

// ---- Dates and times -------------------------------------------------------

uint16_t packTime(int hour, int minute, int second);
// Dates before 1980 give 1980-01-01, dates after 2107 give 2107-12-31, so a
// clamped date still sorts before or after every other.
uint16_t packDate(int year, int month, int day); // year clamped to 1980..2107
// Packed date and time of a host time stamp, in local time.
void packHostTime(int64_t hostSeconds, uint16_t& time, uint16_t& date);
// Today's date and time of day.
void getDate(int& year, int& month, int& day, int& weekday);
void getTime(int& hour, int& minute, int& second, int& hundredths);

// ---- Programs --------------------------------------------------------------

// The running program's own DOS path, from argv[0] (see programpath.cpp).
// Returns 0, or errPathNotFound when the program lies outside every drive.
int programPath(const char* argv0, std::string& dosPath);

// Splits a DOS command tail at blanks (no quote processing) and translates
// every argument that is an absolute DOS path on a mapped drive, also after
// a leading "@", to its host path.
std::vector<std::string> translateArguments(const std::string& commandTail);

// Starts `dosProgram` (a host-executable file inside the machine) as a
// child with the given command tail and waits for it. argv[0] is the
// program's full DOS path. Never goes through a host shell. Returns the
// exit code (128 + signal for a signal), or -1 when it cannot be started.
// While the child runs, Ctrl+C and Ctrl+Backslash at the terminal reach the
// child only, as with system().
int spawn(const std::string& dosProgram, const std::string& commandTail);

}  // namespace dos
