#pragma once
// The puzzle file: six header lines, then one definition per piece (kind,
// record values, layers) up to "endobjectdefinitions". Reading it only makes
// records; the puzzle creates the pieces.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/puzzle_piece_memento.h"

namespace pimbley {

class TextStream;

struct PuzzlePieceDefinition {
    std::string kind;
    // The values as the file gives them: m_nXPos and m_nYPos with the grid
    // origin added, the layers in file order. m_strType and m_strName are left
    // to the puzzle, which knows the piece's name.
    PuzzlePieceMemento record;
};

struct PuzzleFileContents {
    // Line 3 is the board's row count, line 4 its column count.
    std::array<std::string, 6> header;
    std::vector<PuzzlePieceDefinition> pieces;
};

// Reads a puzzle file from an open stream. Every fault is reported once as a
// content error with its line: a file that ends before "endobjectdefinitions"
// (what was read stays), a non-number where a number belongs (that definition
// is skipped), a layer name repeated within one definition (the repeat is
// skipped).
PuzzleFileContents ReadPuzzleFile(TextStream& file, std::int16_t originX, std::int16_t originY);

// Opens and reads the puzzle file at `path` (a full path); null when the file
// is missing, which is reported as every missing file is.
std::optional<PuzzleFileContents> LoadPuzzleFile(const std::string& path, std::int16_t originX,
                                                 std::int16_t originY);

}  // namespace pimbley
