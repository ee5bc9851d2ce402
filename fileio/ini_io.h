// IniIO: the store for settings files of sections and entries.
//
// File syntax (single-byte text; lines end with LF, the store writes CR LF):
//   ; comment                       runs to the end of its line
//   [Section]                       "[" first on its line (after blanks/tabs)
//   Key = value ; comment           value: after "=" and blanks, up to ";"
//                                   or LF, trailing blanks/tabs/CRs cut
// Section and key names compare without regard to case and over the length
// of the requested name only (a request for "Serial" matches "SerialPort");
// the first match in file order wins. A read or write may ask for its key
// to match exactly instead (KeyMatch::exact): the whole key, trailing
// blanks and tabs aside, so that "Bob" finds "bob" but never "Bobby".
//
// What the store writes:
//   a new section, at the end:  "[%s]\r\n%s = %s\r\n", preceded by "\r\n"
//                               unless the text ends with an empty line
//   a new entry in a section:   "%s = %s\r\n", before the empty line that
//                               separates it from the next section
//   a changed value:            " %s\r\n" after the "=", key kept as it was
//
// The constructor reads the whole file into memory; reads are answered from
// memory, writes change the text in memory, and save (also run by the
// destructor) writes it back when it changed. A save never leaves a partly
// written file: the text goes to a temporary file of its own in the same
// directory (temporary_file.h), which replaces the old file only once it is
// complete and on disk. When another program saved the file since this
// text was read, save reads it again and puts into it only what changed
// here (ini_merge.h), so that neither program's changes are lost.
//
// Error codes: those of BasicFileIO and 1010 "Ini file is corrupted." (an
// entry without "="). Once an error is recorded, reads give their defaults
// and writes do nothing. Messages carry the prefix "IniIO". Nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/basic_file_io.h"
#include "fileio/ini_scan.h"

enum IniIOError : int16_t {
    iniErrCorrupted = 1010,  // an entry has no "="
};

class IniIO : public BasicFileIO {
public:
    // How a key of readString and writeString finds its entry.
    enum class KeyMatch : uint8_t {
        prefix,  // the first key that begins with the requested name
        exact,   // the first key that is the requested name
    };

    static constexpr int fileNameSize = 80;
    // Longest entry or value the store formats (a new entry "%s = %s\r\n", a
    // replaced value " %s\r\n", a new section's header and entry line):
    // a longer one is refused, never cut.
    static constexpr int maxFormatted = 255;
    // Largest text the store holds. A bigger file is left alone (no text:
    // defaults, nothing saved); a write that would grow the text past it is
    // refused.
    static constexpr size_t maxTextSize = 1024 * 1024;

    // Reads `fileName` (a DOS path, cut to 79 characters) whole. A file that
    // cannot be opened (missing, read-only) gives an empty text: defaults
    // everywhere, and the first save creates the file. A file that cannot
    // be read whole, is bigger than maxTextSize or holds a zero byte (it is
    // no settings text) gives no text: defaults, writes refused, never saved.
    explicit IniIO(const char* fileName);
    // A store over `loaded`, the text this program read from `fileName`
    // earlier (nothing is read now): its writes count as changes against
    // that text when it is saved, whatever the file holds by then.
    IniIO(const char* fileName, const std::string& loaded);
    // Runs save (its result is lost; callers that care call save first).
    ~IniIO() override;

    // Slot 9: codes 1010 to 1019 have texts of their own.
    void setError(int16_t code) override;
    // Slot 10: "IniIO".
    const char* className() override;

    // Writes the text back when it changed since it was loaded or saved.
    // With lockFileName set, holds byte lockSlot of that file (FileLock)
    // from reading the file again to replacing it, so that two programs'
    // saves take turns. A file that no longer holds the text as it was
    // loaded (another program saved it) is merged with: the text becomes
    // that file with this store's changes in it. Returns the number of
    // bytes written, 0 when there was nothing to write (no text, or not
    // modified), -1 when the file could not be written: the DOS error is
    // recorded (5 for a read-only file, which stays as it was), the old
    // file is left whole and the text stays modified.
    int32_t save();

    // Copies the value of `key` in `section` into `out` (at most `max`
    // characters and a terminator, so out holds max + 1 bytes) and returns
    // its length. The default is copied under the same limit when an error
    // is recorded, there is no text, the section or key is missing, or the
    // value is empty (a lone CR counts as a character, so an empty value
    // written by the store reads back as ""). A null default counts as "".
    // With a null `key`: lists the section's keys into `out`, each followed
    // by a zero byte, the list closed by one more; `max` counts every byte
    // of the list, and listing stops before it would be exceeded. Returns
    // the number of key characters listed; a missing section gives the
    // default as a single text.
    int16_t readString(const char* section, const char* key, char* out,
                       const char* defaultValue, int16_t max, KeyMatch match = KeyMatch::prefix);
    // The value read as a signed 16-bit decimal number (blanks, optional
    // sign, digits; reading stops at the first other character); the
    // default when the value is missing or empty or an error is recorded.
    // A value without digits reads as 0; one out of range saturates.
    int16_t readInt(const char* section, const char* key, int16_t defaultValue);
    // 1 for "YES", "TRUE" (any case) or a value starting with "1"; 0 for
    // "NO", "FALSE" or a value starting with "0"; the default otherwise.
    int16_t readBool(const char* section, const char* key, int16_t defaultValue);

    // Sets `key` in `section` to `value` (a null value counts as ""). With a
    // null key, deletes the section: from its "[" up to the next section
    // header, comments and empty lines included. Returns 1 when the text
    // was changed as asked (or there was nothing to do), 0 when there is no
    // text, an error is recorded before or during the search, the entry
    // found has no "=" (1010), or the entry would be longer than
    // maxFormatted (refused, the text unchanged).
    int16_t writeString(const char* section, const char* key, const char* value,
                        KeyMatch match = KeyMatch::prefix);
    // writeString with the value formatted as "%d".
    int16_t writeInt(const char* section, const char* key, int16_t value);
    // "True"/"False" when style is non-zero, "Yes"/"No" when it is zero.
    int16_t writeBool(const char* section, const char* key, int16_t flag, int16_t style);

    char fileName[fileNameSize] = {};
    int16_t modified = 0;
    bool hasText = false;   // false: the file could not be read as a text
    std::string text;       // the whole file
    std::string loadedText; // the file's text as read or last saved here
    const char* lockFileName = nullptr;  // see save; not owned
    uint32_t lockSlot = 0;
    size_t lastSection = 0; // "[" of the last header a section search examined

private:
    iniscan::KeyHit findKey(size_t body, std::string_view key, KeyMatch match) const;
    int16_t listKeys(size_t body, char* out, int16_t max);
    bool appendSection(std::string_view section, std::string_view key, std::string_view value);
    bool insertEntry(size_t body, std::string_view key, std::string_view value);
    bool replaceValue(size_t entry, std::string_view value);
    void deleteSection(size_t header);
    bool fits(size_t growth) const;
};

// The first name of the temporary files a save of `settingsFile` (a DOS
// path) writes: its base name with the extension "$$$" (temporary_file.h
// names the rest of the series). A start removes the stale ones with it.
std::string iniTemporaryName(const char* settingsFile);
