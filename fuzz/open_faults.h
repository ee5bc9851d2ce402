// Faults the fuzz targets found in the readers that are not mended yet.
//
// While a fault is open its target steers around it, so that fuzzing goes on
// finding other faults instead of the same one again and again, and its saved
// input waits in fuzz/regressions/<target>/<name>.open (listed as skipped by
// the regression tests, not run: it may crash). Whoever mends a fault
// removes its flag (and its use) and drops ".open" from the input's name, so
// the input runs in every build from then on.
//
// Built with ZORBIN_FUZZ_STRICT defined (cmake -DZORBIN_FUZZ_STRICT=ON), every
// flag is false: the targets check everything and the regression tests feed
// the ".open" inputs too, which shows which faults are still there.
#pragma once

namespace fuzz {

#ifdef ZORBIN_FUZZ_STRICT
inline constexpr bool faultsStayOpen = false;
#else
inline constexpr bool faultsStayOpen = true;
#endif

// IniIO: a section header without "]" on its line (or with a ";" before its
// name, which sends the name's search to the next line) takes the "]" of a
// later header as its own, and that later section can never be found again;
// a header whose name is longer than 256 characters ends every section
// search, so no section after it is found. A write into such a section
// appends a new header that the next read does not reach either
// (fileio/ini_scan.cpp, findSection). Input: ini/unclosed-header-hides-next-section.
inline constexpr bool iniUnclosedHeaderOpen = faultsStayOpen;

// IniIO: an entry line without "=" (or text after a header's "]" on its
// line) takes the "=" of the next line as its own, and that next entry can
// never be found again (fileio/ini_scan.cpp, findKey). Input: ini/line-without-equals-hides-next-entry.
inline constexpr bool iniLineWithoutEqualsOpen = faultsStayOpen;

// IniIO: a section whose header is the last line of the text (nothing but
// blank lines and comments after it) is taken for a missing one: the body
// found lies at the text's end, which findSection also answers for "no such
// section" (fileio/ini_scan.cpp, findSection; fileio/ini_io.cpp). A write
// then appends a second header of that name, and what it wrote is never
// read back: every save adds one more. Input: ini/section-at-end-reads-missing.
inline constexpr bool iniSectionAtEndOpen = faultsStayOpen;




}  // namespace fuzz
