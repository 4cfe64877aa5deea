// The child-process helpers on this system: what a child is given (the
// environment changes, a log for its output) and what is reported of it (its
// exit status, a kill, a wait that runs out). The child is this test program
// again, on the probe test, which writes down what it was given and ends with
// the status it is asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process_support.h"
#include "support/process_support.h"
#include "support/scoped_environment.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

using namespace std::chrono_literals;

// Set in the probe's environment only: the file it writes its findings to.
constexpr const char* kProbeReport = "PIMBLEY_PROBE_REPORT";
constexpr const char* kProbeVariables[] = {"PIMBLEY_PROBE_SET", "PIMBLEY_PROBE_KEPT",
                                           "PIMBLEY_PROBE_GONE"};

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "<unset>" : value;
}

TEST(ChildProcessTest, Probe) {
    const char* report = std::getenv(kProbeReport);
    if (report == nullptr) GTEST_SKIP() << "the child side of the other ChildProcessTest tests";
    {
        std::ofstream out(report, std::ios::binary);
        for (const char* name : kProbeVariables) out << name << "=" << Variable(name) << "\n";
    }
    std::cout << "probe standard output" << std::endl;
    std::cerr << "probe standard error" << std::endl;
    if (std::getenv("PIMBLEY_PROBE_SLEEP") != nullptr) std::this_thread::sleep_for(60s);
    std::exit(std::atoi(Variable("PIMBLEY_PROBE_EXIT").c_str()));
}

std::vector<std::string> ProbeCommand() {
    return {testing::ThisProgram().string(), "--gtest_filter=ChildProcessTest.Probe"};
}

TEST(ChildProcessTest, TheChildGetsTheChangedEnvironmentAndWritesIntoTheLog) {
    testing::TempFolder work;
    const std::filesystem::path log = work.Write("log.txt", "written before\n");
    const std::filesystem::path report = work.path() / "report.txt";
    testing::ScopedEnvironment environment;
    environment.Set("PIMBLEY_PROBE_KEPT", "kept");
    environment.Set("PIMBLEY_PROBE_GONE", "still here");
    const std::optional<int> status =
        testing::RunToEnd(ProbeCommand(),
                          {{kProbeReport, report.string()},
                           {"PIMBLEY_PROBE_SET", "a value with spaces"},
                           {"PIMBLEY_PROBE_GONE", std::nullopt},
                           {"PIMBLEY_PROBE_EXIT", "7"}},
                          log, 60s);
    const std::string logText = testing::FileText(log);
    EXPECT_EQ(status, 7) << logText;
    EXPECT_EQ(testing::FileText(report),
              "PIMBLEY_PROBE_SET=a value with spaces\nPIMBLEY_PROBE_KEPT=kept\n"
              "PIMBLEY_PROBE_GONE=<unset>\n");
    EXPECT_EQ(logText.rfind("written before\n", 0), 0u) << "the log is appended to";
    EXPECT_NE(logText.find("probe standard output"), std::string::npos) << logText;
    EXPECT_NE(logText.find("probe standard error"), std::string::npos) << logText;
}

TEST(ChildProcessTest, KillEndsARunningChildAndWaitSaysSo) {
    testing::TempFolder work;
    const std::filesystem::path report = work.path() / "report.txt";
    testing::ChildProcess child(ProbeCommand(),
                                {{kProbeReport, report.string()}, {"PIMBLEY_PROBE_SLEEP", "1"}},
                                work.path() / "log.txt");
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(testing::WaitUntil([&] { return !testing::FileText(report).empty(); }, 60s))
        << testing::FileText(work.path() / "log.txt");
    EXPECT_TRUE(child.Running());
    EXPECT_EQ(child.Wait(100ms), std::nullopt) << "the probe sleeps a minute";
    child.Kill();
    EXPECT_EQ(child.Wait(10s), testing::KilledStatus());
    EXPECT_FALSE(child.Running());
    // The status stays what it was; a second kill reaches nothing.
    child.Kill();
    EXPECT_EQ(child.Wait(0ms), testing::KilledStatus());
}

TEST(ChildProcessTest, AProgramThatIsNotThereDoesNotStart) {
    testing::TempFolder work;
    const std::string missing = (work.path() / "no-such-program").string();
    EXPECT_FALSE(testing::ChildProcess({missing}, {}, work.path() / "log.txt").Started());
    EXPECT_EQ(testing::RunToEnd({missing}, {}, work.path() / "log.txt", 10s), std::nullopt);
}

}  // namespace
}  // namespace pimbley
