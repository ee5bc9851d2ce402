/*
 * Keeps a short failure text in one file of the machine directory, from recordRunFailure until
 * takeRunFailure reads and removes it. All functions get the path from runReportPath, and without
 * a machine directory they do nothing.
 */
#include "platform/gameport/run_report.h"

#include <unistd.h>

#include <fstream>

#include "platform/dos/dos.h"

namespace gameport {
namespace {

constexpr const char* reportName = "RUNERROR.TXT";
// A report is a few lines; a larger file is not ours to show whole.
constexpr size_t maxLines = 12;
constexpr size_t maxLineLength = 200;

}  // namespace

std::string runReportPath() {
    std::string dir = dos::machineDir();
    return dir.empty() ? std::string() : dir + "/" + reportName;
}

void clearRunFailure() {
    std::string path = runReportPath();
    if (!path.empty()) ::unlink(path.c_str());
}

bool recordRunFailure(const std::vector<std::string>& lines) {
    std::string path = runReportPath();
    if (path.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Closing writes out the buffer, so the test below also catches an error that appears only
    // then, such as a full disk. A file that could not be opened fails it too.
    out.close();
    return static_cast<bool>(out);
}

std::vector<std::string> takeRunFailure() {
    std::vector<std::string> lines;
    std::string path = runReportPath();
    if (path.empty()) return lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (lines.size() < maxLines && std::getline(in, line)) {
        // The CR goes before the length is cut, so it does not count towards the 200 bytes.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > maxLineLength) line.resize(maxLineLength);
        lines.push_back(line);
    }
    in.close();
    ::unlink(path.c_str());
    return lines;
}

}  // namespace gameport
