/*
 * Resolves the PWAD's DOS path on the host and keeps the last path component.
 */
#include "core/host_name.h"

#include "catalogue/pwad_catalogue.h"
#include "platform/dos/dos.h"
#include "platform/text/text.h"

std::string hostLongName(const PwadEntry& pwad) {
    const std::string dosName = std::string(pwad.name) + ".WAD";
    std::string dosPath = pwadDirectory(pwad);
    if (dosPath.empty() || dosPath.back() != '\\') dosPath += '\\';
    std::string hostPath;
    if (dos::resolvePath(dosPath + dosName, hostPath) != 0) return "";
    const size_t slash = hostPath.rfind('/');
    const std::string hostName = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    return text::upper(hostName) == dosName ? "" : hostName;
}
