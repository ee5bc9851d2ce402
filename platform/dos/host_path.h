// Host path helpers: lexical normalisation (no symbolic links resolved,
// as a shell's logical working directory does it) and prefix tests.
#pragma once

#include <string>

namespace dos {

// The host working directory as the user sees it: $PWD when it names the
// same directory as ".", else getcwd(). Empty when neither works.
std::string logicalWorkingDirectory();

// `path` made absolute against the logical working directory, with "//",
// "." and ".." applied lexically and no trailing "/" (except for "/").
std::string normalizeHostPath(const std::string& path);

// True when normalised `path` is `root` or lies below it; `rest` gets the
// part below ("" for the root itself, else "A/B").
bool hostPathWithin(const std::string& path, const std::string& root, std::string& rest);

// `path` with every link resolved (realpath); empty when it does not exist.
std::string realHostPath(const std::string& path);

// What is wrong with `path` as a host directory to map as a drive: "is not
// an absolute path" (relative, or a "~" no shell expanded), "does not
// exist", "is not a directory", "cannot be read"; empty when it is fine.
std::string hostFolderProblem(const std::string& path);

// "dir/name", without doubling the "/" after the root "/".
std::string joinHostPath(const std::string& dir, const std::string& name);

}  // namespace dos
