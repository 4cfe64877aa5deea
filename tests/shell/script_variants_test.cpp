/*
 * Checks SelectIllnessScripts, which installs each illness script's safemode or normalmode variant
 * as the script of the same base name in Info/GlobalReferences/scripts. It returns a list of
 * problems that is empty on success. WriteVariants creates both variants for every base name, and
 * each holds its mode and base name, so the installed text shows which variant was chosen.
 */
#include "shell/script_variants.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture_support.h"

namespace pimbley {
namespace {

const std::string kScripts = "Info/GlobalReferences/scripts/";

void WriteVariants(const testing::TempProgramFolder& folder) {
    for (std::string_view base : kIllnessScriptBaseNames) {
        std::string b(base);
        folder.Write(kScripts + b + "safemode.txt", "easy " + b + "\r\n");
        folder.Write(kScripts + b + "normalmode.txt", "normal " + b + "\r\n");
    }
}

// true installs the safemode texts and false the normalmode ones; the second call replaces what
// the first installed.
TEST(ScriptVariants, EasyThenHardInstallsTheNormalVariants) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    WriteVariants(folder);
    EXPECT_TRUE(SelectIllnessScripts(true).empty());
    for (std::string_view base : kIllnessScriptBaseNames) {
        std::string b(base);
        EXPECT_EQ(folder.Read(kScripts + b + ".txt"), "easy " + b + "\r\n");
    }
    EXPECT_TRUE(SelectIllnessScripts(false).empty());
    for (std::string_view base : kIllnessScriptBaseNames) {
        std::string b(base);
        EXPECT_EQ(folder.Read(kScripts + b + ".txt"), "normal " + b + "\r\n");
    }
}

// When the first script's normalmode file is missing, that script keeps its current text and
// exactly one problem names the missing file. The second script is still installed, so one gap
// does not stop the rest.
TEST(ScriptVariants, MissingVariantKeepsTheScriptInUseAndIsReported) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    WriteVariants(folder);
    std::string first(kIllnessScriptBaseNames[0]);
    std::filesystem::remove(folder.path() / (kScripts + first + "normalmode.txt"));
    folder.Write(kScripts + first + ".txt", "in use\r\n");
    auto problems = SelectIllnessScripts(false);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(first + "normalmode.txt"), std::string::npos);
    EXPECT_EQ(folder.Read(kScripts + first + ".txt"), "in use\r\n");
    std::string second(kIllnessScriptBaseNames[1]);
    EXPECT_EQ(folder.Read(kScripts + second + ".txt"), "normal " + second + "\r\n");
}

// Variants in a folder written with other capitals are still found, and the installed script is
// read back from that same folder.
TEST(ScriptVariants, VariantFolderWrittenInOtherCaseIsFound) {
    ScopedProgramState program;
    testing::TempProgramFolder folder;
    std::string lower = "info/globalreferences/SCRIPTS/";
    for (std::string_view base : kIllnessScriptBaseNames) {
        folder.Write(lower + std::string(base) + "normalmode.txt", "n\r\n");
    }
    EXPECT_TRUE(SelectIllnessScripts(false).empty());
    EXPECT_EQ(folder.Read(lower + std::string(kIllnessScriptBaseNames[5]) + ".txt"), "n\r\n");
}

}  // namespace
}  // namespace pimbley
