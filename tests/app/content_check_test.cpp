// The content checker on whole trees: the demo is clean, a damaged copy of the
// fixture game reports each fault with its file, and the author's tree is
// never written to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/check_content_tree.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Every file under `folder` with its size: what a check must leave as it was.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
        files.insert(line);
    }
    return files;
}

TEST(ContentCheck, DemoIsClean) {
    const std::set<std::string> before = Listing(PIMBLEY_DEMO);
    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(PIMBLEY_DEMO, out), kCheckClean) << out.str();
    EXPECT_EQ(out.str(), "no problems found\n");
    EXPECT_EQ(Listing(PIMBLEY_DEMO), before);
}

TEST(ContentCheck, ReportsEveryFaultOfADamagedTree) {
    TempFolder folder;
    fs::copy(fs::path(PIMBLEY_FIXTURES) / "game" / "Info", folder.path() / "Info",
             fs::copy_options::recursive);
    // A picture gone and an object file that stops after its position.
    fs::remove(folder.path() / "Info/Objects/doctor/doctor.bmp");
    folder.Write("Info/Objects/patient/jimmy.txt", "patient\r\njimmy\r\n0\r\n");
    const std::set<std::string> before = Listing(folder.path());

    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckProblems);
    const std::string report = out.str();
    // Named as the tree spells them, relative to the program folder: neither
    // the copy the game ran on nor the author's own folder.
    EXPECT_NE(report.find("File \\Info\\Objects\\doctor\\doctor.bmp not found\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\\Info\\Objects\\patient\\jimmy.txt, line 4: "), std::string::npos)
        << report;
    EXPECT_EQ(report.find("pimbley_check_"), std::string::npos) << report;
    EXPECT_EQ(report.find(folder.str()), std::string::npos) << report;
    // Each fault once, however many ways it was reported, then the count of
    // the lines above it.
    EXPECT_EQ(report.find("doctor.bmp"), report.rfind("doctor.bmp")) << report;
    const std::size_t lines =
        static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
    EXPECT_NE(report.find("\n" + std::to_string(lines - 1) + " problems found\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Listing(folder.path()), before);
}

TEST(ContentCheck, FolderWithoutScreenListIsNoContentTree) {
    TempFolder folder;
    folder.Write("Info/globalpictures.txt", "");
    std::ostringstream out;
    EXPECT_EQ(CheckContentTree(folder.str(), out), kCheckNoContent);
    EXPECT_NE(out.str().find("screens.txt not found"), std::string::npos) << out.str();
    EXPECT_EQ(CheckContentTree((folder.path() / "nowhere").string(), out), kCheckNoContent);
}

}  // namespace
}  // namespace pimbley
