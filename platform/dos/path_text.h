// DOS paths as text: the directory and the name of a path, and a directory
// and a name joined. Nothing is looked up on a drive.
//
// One rule for the backslash: a directory is named without a trailing
// backslash, and a root by its drive alone ("C:\ZORBIN\ZORBIN.EXE" lies in
// "C:\ZORBIN", "C:\ZORBIN.EXE" in "C:"), so that joinPath puts exactly one
// backslash between directory and name. Both "\" and "/" separate, as in
// every DOS path.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The drive and directory that hold what `path` names, without a trailing
// backslash: "C:\A\B.EXE" -> "C:\A", "C:\B.EXE" -> "C:", "C:B.EXE" -> "C:",
// "\B.EXE" and "B.EXE" -> "", "C:\A\" -> "C:\A".
std::string directoryOf(std::string_view path);

// What follows the last separator, or the drive when there is none:
// "C:\A\B.EXE" and "C:B.EXE" -> "B.EXE", "C:\A\" -> "".
std::string nameOf(std::string_view path);

// `directory`, a backslash and `name`. No backslash is added after one
// ("C:\" + "X" -> "C:\X"), and none to an empty directory ("" + "X" -> "X",
// a name in the current directory); a drive alone means its root
// ("C:" + "X" -> "C:\X").
std::string joinPath(std::string_view directory, std::string_view name);

}  // namespace dos
