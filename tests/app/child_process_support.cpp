// What the child-process helpers do the same way on every system.
#include "app/child_process_support.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace pimbley::testing {

std::optional<int> RunToEnd(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                            const std::filesystem::path& log, std::chrono::milliseconds timeout) {
    // Empty both when the child could not start and when it was still running at the timeout; in
    // that case the child's destructor then kills it.
    ChildProcess child(args, changes, log);
    if (!child.Started()) return std::nullopt;
    return child.Wait(timeout);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is checked before the deadline, so even a zero timeout calls it once.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace pimbley::testing
