/*
 * Gives each test its own folder under the system temp directory and points the current program
 * state's AppPath at it. Every relative path is resolved against that folder.
 */
#include "shell/shell_fixture_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace pimbley::testing {

// The name comes from two random_device draws. The current program state must already exist,
// because the constructor writes AppPath into it.
TempProgramFolder::TempProgramFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("pimbley-shell-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    Program().settings.AppPath = path_.string();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempProgramFolder::~TempProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Creates any missing parent folders. Binary mode writes "\r\n" exactly as given, with no newline
// translation.
void TempProgramFolder::Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

// Binary mode returns the bytes as stored, so tests can compare the "\r\n" endings exactly.
std::string TempProgramFolder::Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempProgramFolder::Exists(const std::string& relative) const {
    return std::filesystem::exists(path_ / relative);
}

}  // namespace pimbley::testing
