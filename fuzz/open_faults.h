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

// No fault is open at present: every saved input runs as a regression.
#ifdef ZORBIN_FUZZ_STRICT
inline constexpr bool faultsStayOpen = false;
#else
inline constexpr bool faultsStayOpen = true;
#endif

}  // namespace fuzz
