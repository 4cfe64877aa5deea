/*
 * Checks the event log in a scratch folder: starting the log empties an existing file, an event at
 * the threshold level is written, one above it is not, a category matches whatever its case, and
 * an unknown category writes nothing.
 */
#include "diagnostics/event_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "program/program_state.h"

namespace pimbley {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(EventLog, ThresholdAdmitsUpToItselfAndCategoriesIgnoreCase) {
    ScopedProgramState program;
    std::random_device rd;
    // A random suffix keeps runs in parallel from sharing one folder.
    auto dir = std::filesystem::temp_directory_path() / ("pimbley-log-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    Program().settings.AppPath = dir.string();
    { std::ofstream(dir / "general.txt") << "old run\r\n"; }
    TestingObject log;
    log.Initialize("general", "general.txt", 0, 10);
    EXPECT_EQ(ReadFile(dir / "general.txt"), "");  // replaced at each start
    // Level 10 equals the threshold, and "General" differs from "general" only in case.
    log.LogEvent("kept", 10, "General");
    log.LogEvent("dropped", 20, "general");
    log.LogEvent("unknown category", 1, "other");
    EXPECT_EQ(ReadFile(dir / "general.txt"), "kept\r\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pimbley
