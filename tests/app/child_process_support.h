#pragma once
// Programs the app tests start and watch while they run: the game (to be
// killed, signalled or closed), an X server, xdotool. The same calls on every
// system; each system's body is in child_process_<system>_support.cpp.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimbley::testing {

// Environment changes for a child: a value to set, or none to remove the variable.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A process id as the system gives it (pid_t on POSIX, a DWORD on Windows).
using ProcessId = std::int64_t;

class ChildProcess {
  public:
    // Starts `args[0]` (looked up on PATH) with `args`, this process's
    // environment changed by `changes`, standard input from the null device
    // and standard output and error into `log` (appended to). On POSIX the
    // child leads a process group of its own.
    ChildProcess(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                 const std::filesystem::path& log);
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    ProcessId Pid() const { return pid_; }
    bool Running();
    // Ends the child at once, as a crash or the task manager would: it gets
    // no chance to save or clean up. On POSIX its whole process group goes.
    void Kill();
    // Sends a POSIX signal to the child's whole process group. POSIX only:
    // the Windows build has no body for it, so only *_posix_test.cpp files
    // may call it.
    void Signal(int signal);
    // Waits until the child ends; its exit status (128 + the signal when a
    // signal ended it), or none when it still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

  private:
    struct Native;  // what the system needs besides the id (a handle on Windows)
    ProcessId pid_ = -1;
    std::optional<int> status_;
    std::unique_ptr<Native> native_;
};

// The status Wait reports for a child that Kill ended, on this system.
int KilledStatus();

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
