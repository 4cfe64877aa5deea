/*
 * Starts and watches child processes for tests on POSIX systems. The constructor builds the
 * child's argument and environment arrays and starts the program found on PATH, with stdin read
 * from /dev/null and stdout and stderr appended to a log, in a process group of its own. Running
 * polls waitpid without blocking and stores the exit status once; Signal, Kill, Wait and the
 * destructor all go through it. A normal exit gives its code, and death by a signal gives 128 plus
 * the signal number.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "app/child_process_support.h"

// The current process's environment, used as the base for the child's.
extern char** environ;

namespace pimbley::testing {

namespace {

// Copies the current environment into a map, then applies the changes: a value sets or replaces a
// variable, and an empty optional removes it. Entries without '=' are dropped, a name repeated in
// environ keeps its last value, and the result comes out sorted by name.
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
    return result;
}

// The pointers point into the strings, so `texts` must outlive the array and must not be resized
// while it is in use; the trailing null ends the array as spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int ExitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL (9) gives 137, the same value KilledStatus returns.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    // A status that is neither an exit nor a signal death, such as a stop, gives -1.
    return -1;
}

}  // namespace

// Nothing besides the process id is needed here.
struct ChildProcess::Native {};

int KilledStatus() {
    return 128 + SIGKILL;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const EnvironmentChanges& changes,
                           const std::filesystem::path& log) {
    std::vector<std::string> argv = args;
    std::vector<std::string> envp = ChangedEnvironment(changes);
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in order, so stderr becomes a copy of the log descriptor opened just above.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The child leads a process group of its own, so that a signal reaches
    // whatever it started too (xvfb-run's X server, say).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which is why Signal can address the group as
    // -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // posix_spawnp looks the program up on the PATH of this process.
    if (posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envPointers.data()) == 0) {
        // pid_ is set only when the spawn succeeds.
        pid_ = pid;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // Kills the whole group and waits up to 10 seconds, so the child is reaped before the object
    // goes away.
    if (Running()) {
        Kill();
        Wait(std::chrono::seconds(10));
    }
}

bool ChildProcess::Running() {
    // Once status_ holds a value, waitpid is not called again, because a child can be reaped only
    // once. If waitpid fails (-1), the child reads as not running but status_ stays empty.
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
        status_ = ExitStatus(status);
        return false;
    }
    return done == 0;
}

void ChildProcess::Kill() {
    Signal(SIGKILL);
}

void ChildProcess::Signal(int signal) {
    // Nothing is sent after the child has been reaped, since its pid could by then belong to
    // another process.
    if (Running()) kill(-pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    WaitUntil([this] { return !Running(); }, timeout);
    // Empty when the timeout passed with the child still running.
    return status_;
}

// Looks in each non-empty PATH folder for an executable file named `program`; false when PATH is
// unset.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        if (access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace pimbley::testing
