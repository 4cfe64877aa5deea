/*
 * Supports the app tests by copying the fixture game into a temporary folder and running the built
 * program on it, with each argument passed separately and stdout, stderr and the trace captured
 * through temporary files. WatchedFileSystem forwards every call to the native file layer. On the
 * way it counts writes by case-folded file name and can arm a one-time partial write for one name.
 * The remaining helpers build input-script text.
 */
#include "app/game_fixture_support.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/process_support.h"

namespace pimbley::testing {

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

GameFolder::GameFolder() {
    std::filesystem::copy(std::filesystem::path(PIMBLEY_FIXTURES) / "game", path(),
                          std::filesystem::copy_options::recursive);
}

// The output files live in a temporary folder that exists only for this call, and both are read
// back only after RunToFiles has returned.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& binary) {
    TempFolder capture;
    std::vector<std::string> command = {binary};
    command.insert(command.end(), args.begin(), args.end());
    ProgramRun run;
    run.exitCode = RunToFiles(command, capture.path() / "out", capture.path() / "err");
    run.out = ReadFile(capture.path() / "out");
    run.err = ReadFile(capture.path() / "err");
    return run;
}

ProgramRun PlayHeadless(const GameFolder& folder, const std::string& script,
                        const std::vector<std::string>& extra) {
    TempFolder work;
    const std::filesystem::path input = work.Write("input.txt", script);
    const std::filesystem::path trace = work.path() / "trace.txt";
    std::vector<std::string> args = {"--headless",   "--program-folder", folder.str(),  "--input",
                                     input.string(), "--trace",          trace.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramRun run = RunProgram(args);
    run.trace = Lines(ReadFile(trace));
    return run;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, std::string_view text) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

void WatchedFileSystem::Count(std::string_view path) {
    ++writes_[Folded(FileNameOf(path))];
}

// The write is counted before the failure check, so a write made to fail still shows in Writes.
// Clearing failName_ makes the armed failure apply to one matching write only.
bool WatchedFileSystem::WriteAtomically(std::string_view path, std::string_view bytes) {
    Count(path);
    if (!failName_.empty() && Folded(FileNameOf(path)) == failName_) {
        native_.FailNextWriteAfterBytes(failAfter_);
        failName_.clear();
    }
    return native_.WriteAtomically(path, bytes);
}

bool WatchedFileSystem::Append(std::string_view path, std::string_view bytes) {
    Count(path);
    return native_.Append(path, bytes);
}

// The name is stored folded so that the match in WriteAtomically ignores case.
void WatchedFileSystem::FailNextWriteOf(const std::string& fileName, std::size_t bytes) {
    failName_ = Folded(fileName);
    failAfter_ = bytes;
}

// Uses find rather than operator[], so asking about a name never written returns 0 without adding
// an entry.
int WatchedFileSystem::Writes(const std::string& fileName) const {
    const auto it = writes_.find(Folded(fileName));
    return it == writes_.end() ? 0 : it->second;
}

std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string Click(const std::string& where) {
    return "click " + where;
}

// Slots are 85 pixels apart on the row at y 510: k 0 gives "70 510" and k 2 gives "240 510".
std::string Slot(int k) {
    return std::to_string(70 + 85 * k) + " 510";
}

}  // namespace pimbley::testing
