/*
 * Runs the child through the shell with every word single-quoted, so the shell passes each word on
 * unsplit and unexpanded.
 */
#include <sys/wait.h>

#include <cstdlib>

#include "support/process_support.h"

namespace pimbley::testing {

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Closes the quote, adds an escaped quote, then reopens: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

int RunToFiles(const std::vector<std::string>& command, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    if (command.empty()) return -1;
    std::string line;
    for (const std::string& word : command) line += (line.empty() ? "" : " ") + Quoted(word);
    line += " </dev/null >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    // std::system returns a wait status. A normal exit yields the child's code, and ending by a
    // signal gives -1.
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path ThisProgram() {
    // /proc/self/exe is a Linux link to the running executable.
    return std::filesystem::read_symlink("/proc/self/exe");
}

void SetEnvironment(const char* name, const char* value) {
    if (value == nullptr) {
        ::unsetenv(name);
    } else {
        ::setenv(name, value, 1);
    }
}

}  // namespace pimbley::testing
