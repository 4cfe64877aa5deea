#pragma once
// The Shooter's level file: x y pairs of numbers separated by spaces, each
// pair one enemy's home point; "*" closes a level and starts the next. Points
// after the last "*" belong to no level.
#include <cstdint>
#include <string>
#include <vector>

namespace pimbley {

struct CoordObject {
    std::int16_t X = 0;
    std::int16_t Y = 0;
};
using ShooterLevel = std::vector<CoordObject>;

struct ShooterLevelProblem {
    std::int32_t line = 0;
    std::string expected;
};

struct ShooterLevels {
    std::vector<ShooterLevel> levels;
    std::vector<ShooterLevelProblem> problems;
};

// Reads the whole text of a level file (lines joined with "\n").
ShooterLevels ParseShooterLevels(const std::string& text);

// Reads the level file at `path` (a full path) and reports what is wrong
// with it as content errors. A missing file shows its own message.
std::vector<ShooterLevel> ReadShooterLevels(const std::string& path);

}  // namespace pimbley
