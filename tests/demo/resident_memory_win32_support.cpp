/*
 * Reports this process's working set in KiB from GetProcessMemoryInfo, or 0 when that call fails.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "demo/resident_memory_support.h"

namespace pimbley::testing {

long ResidentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace pimbley::testing
