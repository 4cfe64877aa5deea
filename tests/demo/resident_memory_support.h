#pragma once
// How much of this process's memory is resident (in RAM, not paged out).

namespace pimbley::testing {

// This process's resident memory in KiB: the resident set on POSIX, the
// working set on Windows.
long ResidentKiB();

}  // namespace pimbley::testing
