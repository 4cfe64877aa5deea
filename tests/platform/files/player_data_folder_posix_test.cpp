// Where the player's files go on POSIX systems: the XDG base-directory rule.
#include "platform/files/player_data_folder_posix.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pimbley::platform {
namespace {

// Each case gives the XDG_DATA_HOME and HOME values, with null meaning unset, and the folder
// expected. An empty or relative XDG value falls back to HOME/.local/share, and a trailing slash
// is dropped. With no usable HOME there is no folder, and a relative HOME counts as unusable.
TEST(PlayerDataFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/data", "/home/kid", "/data/pimbley"},
        {"/data/", "/home/kid", "/data/pimbley"},
        {nullptr, "/home/kid", "/home/kid/.local/share/pimbley"},
        {"", "/home/kid", "/home/kid/.local/share/pimbley"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/pimbley"},  // must be absolute
        {nullptr, nullptr, std::nullopt},
        {"relative", "also-relative", std::nullopt},
    };
    for (const Case& c : cases) {
        // The message names both inputs, so a failing case can be told from the others.
        EXPECT_EQ(XdgPlayerDataFolder(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace pimbley::platform
