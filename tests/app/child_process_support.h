#pragma once
// Programs the app tests start and watch while they run: the game in a window
// (to be signalled or closed), an X server, xdotool.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimbley::testing {

// Environment changes for a child: a value to set, or none to remove the variable.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

class ChildProcess {
  public:
    // Starts `args[0]` (looked up on PATH) with `args`, this process's
    // environment changed by `changes`, standard input from /dev/null and
    // standard output and error into `log`, in a process group of its own.
    ChildProcess(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                 const std::filesystem::path& log);
    // A child still running is killed, with everything of its group.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Running();
    // Signals the child's whole process group.
    void Signal(int signal);
    // Waits until the child ends; its exit status (128 + the signal when a
    // signal ended it), or none when it still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end (killed after `timeout`); its exit status or none.
std::optional<int> RunToEnd(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                            const std::filesystem::path& log, std::chrono::milliseconds timeout);

// Polls `condition` every 20 ms until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Whether a program of this name is on PATH.
bool OnPath(const std::string& program);

// The whole text of a file ("" when it cannot be read).
std::string FileText(const std::filesystem::path& file);

}  // namespace pimbley::testing
