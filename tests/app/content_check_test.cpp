// The content checker on whole trees: the demo is clean, a damaged copy of the
// fixture game reports each fault with its file, and the author's tree is
// never written to.
#include "app/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "platform/temp_folder_support.h"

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
    // Named in the author's tree, not in the copy the game ran on.
    const std::string picture = folder.str() + "\\Info\\Objects\\doctor\\doctor.bmp";
    EXPECT_NE(report.find("File " + picture + " not found\n"), std::string::npos) << report;
    const std::string object = folder.str() + "\\Info\\Objects\\patient\\jimmy.txt, line 4: ";
    EXPECT_NE(report.find(object), std::string::npos) << report;
    EXPECT_EQ(report.find("pimbley_check_"), std::string::npos) << report;
    // Each fault once, however many ways it was reported, then the count.
    EXPECT_EQ(report.find("doctor.bmp"), report.rfind("doctor.bmp")) << report;
    EXPECT_NE(report.find("\n2 problems found\n"), std::string::npos) << report;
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
