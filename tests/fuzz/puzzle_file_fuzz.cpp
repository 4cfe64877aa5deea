// The puzzle file: six header lines, the piece definitions and their layers
// up to "endobjectdefinitions", read from memory. Whatever the input, the
// reader keeps only whole definitions and never two layers of one name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text_compare.h"
#include "content/text_file.h"
#include "program/program_state.h"
#include "subgames/puzzle/puzzle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pimbley;
    ScopedProgramState program;
    TextStream file("\\game\\Info\\Puzzles\\Puzzle1.txt", TextStream::kRead,
                    std::string(reinterpret_cast<const char*>(data), size));
    const PuzzleFileContents contents = ReadPuzzleFile(file, 75, 90);
    for (const PuzzlePieceDefinition& piece : contents.pieces) {
        const std::vector<variable>& layers = *piece.record.m_ptrLayers;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            for (std::size_t j = i + 1; j < layers.size(); ++j) {
                if (EqualsIgnoreCase(layers[i].m_strName, layers[j].m_strName)) __builtin_trap();
            }
        }
        if (piece.record.m_nXPos < -32768 || piece.record.m_nXPos > 32767) __builtin_trap();
    }
    return 0;
}
