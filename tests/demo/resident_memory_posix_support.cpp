/*
 * Reads the resident page count from /proc/self/statm and multiplies it by the system page size in
 * KiB.
 */
#include <unistd.h>

#include <fstream>

#include "demo/resident_memory_support.h"

namespace pimbley::testing {

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace pimbley::testing
