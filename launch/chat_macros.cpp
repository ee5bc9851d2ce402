#include "launch/chat_macros.h"

#include "core/notices.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fileio/basic_file_io.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::string_view macroKey = "chatmacro";

// The files of the exchange, in the game directory.
struct ConfigFiles {
    std::string cfg, fresh, old;
};

ConfigFiles configFiles(const char* gameDir) {
    auto in = [gameDir](const char* name) {
        std::string path = gameDir;
        path += '\\';
        path += name;
        return path;
    };
    return {in("DEFAULT.CFG"), in("DEFAULT.NEW"), in("DEFAULT.OLD")};
}

void warn(const char* text) { notices().warn(text); }

// Reads a whole file; false when it cannot be opened (in `mode`) or read.
bool readWholeFile(const std::string& path, std::string& text, BasicFileIO::OpenMode mode) {
    BasicFileIO file;
    if (file.open(path.c_str(), mode) == 0) return false;
    int32_t size = file.seek(0, BasicFileIO::seekEnd);
    bool ok = size >= 0 && file.seek(0, BasicFileIO::seekStart) == 0;
    if (ok) {
        text.assign(static_cast<size_t>(size), '\0');
        ok = file.readHuge(text.data(), size) == size;
    }
    file.close();
    return ok;
}

// Writes `text` as the whole of a new file; false when it cannot be
// created or is written short.
bool writeWholeFile(const std::string& path, std::string_view text) {
    BasicFileIO file;
    if (file.open(path.c_str(), BasicFileIO::modeCreate) == 0) return false;
    int32_t size = static_cast<int32_t>(text.size());
    bool ok = file.writeHuge(text.data(), size) == size;
    file.close();
    return ok;
}

}  // namespace

bool isChatMacroLine(std::string_view line) {
    if (line.size() < macroKey.size()) return false;
    for (size_t i = 0; i < macroKey.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != macroKey[i]) return false;
    }
    return true;
}

size_t chatMacroStart(std::string_view config) {
    size_t start = 0;
    while (start < config.size()) {
        size_t end = config.find('\n', start);
        end = end == std::string_view::npos ? config.size() : end + 1;
        if (isChatMacroLine(config.substr(start, end - start))) break;
        start = end;
    }
    return start;
}

std::string rewriteChatMacros(std::string_view config, const char (&macros)[macroCount][macroSize]) {
    const size_t kept = chatMacroStart(config);
    std::string out(config.substr(0, kept));
    out.reserve(kept + 2 + macroCount * (macroSize + 16));
    // A last kept line without its line end would swallow the first macro.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    for (int n = 0; n < macroCount; ++n) {
        // A macro field is zero-terminated within its size; never read past it.
        std::string_view text(macros[n], strnlen(macros[n], macroSize));
        out += macroKey;
        out += static_cast<char>('0' + n);
        out += " \"";
        out += text;
        out += "\"\r\n";
    }
    return out;
}

int16_t writeChatMacros() {
    const Settings& s = settings();
    const int16_t mode = s.choices.DoomMode == modeDoom2 ? modeDoom2 : modeDoom;
    const ConfigFiles files = configFiles(s.programs.game[mode].Dir);

    dos::remove(files.old);  // a missing file is no error

    // Opened for writing too: a DEFAULT.CFG its user write-protected is
    // refused here and left as it is, not exchanged behind its back.
    std::string oldText;
    if (!readWholeFile(files.cfg, oldText, BasicFileIO::modeReadWrite)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Error opening DEFAULT.CFG in the %s directory.  ZORBIN's chat macros will not be used.",
                      mode == modeDoom2 ? "DOOM2" : "DOOM");
        warn(text);
        return 0;
    }

    const std::string newText = rewriteChatMacros(oldText, s.Macro);
    {
        BasicFileIO file;
        if (file.open(files.fresh.c_str(), BasicFileIO::modeCreate) == 0) {
            warn("Error creating configuration file.  ZORBIN's chat macros cannot be used in game.");
            return 0;
        }
        const int32_t size = static_cast<int32_t>(newText.size());
        const int32_t written = file.writeHuge(newText.data(), size);
        file.close();
        if (written != size) {
            // The kept lines come first: a write that stopped within them
            // failed on the game's own data.
            const bool inKeptLines = written < static_cast<int32_t>(chatMacroStart(oldText));
            warn(inKeptLines ? "Error writing game's config data." : "Error writing game's chat macros.");
            return 0;
        }
    }

    // The exchange. DEFAULT.CFG goes aside only once DEFAULT.NEW is complete,
    // and each rename is checked, so the directory always keeps a complete
    // DEFAULT.CFG: the old one when the exchange cannot go ahead, the new one
    // when it succeeds.
    if (dos::rename(files.cfg, files.old) != 0) {
        dos::remove(files.fresh);
        warn("Error renaming DEFAULT.CFG to DEFAULT.OLD.  ZORBIN's chat macros will not be used.");
        return 0;
    }
    if (dos::rename(files.fresh, files.cfg) == 0) return 1;
    // DEFAULT.NEW could not take the place of DEFAULT.CFG. Write the new text
    // in place (DEFAULT.OLD holds the old one); failing that, put the old
    // file back.
    if (writeWholeFile(files.cfg, newText)) {
        dos::remove(files.fresh);
        return 1;
    }
    dos::remove(files.cfg);
    if (dos::rename(files.old, files.cfg) != 0) writeWholeFile(files.cfg, oldText);
    warn("Error renaming DEFAULT.NEW to DEFAULT.CFG.  ZORBIN's chat macros will not be used.");
    return 0;
}
