#pragma once
// What every fuzz target shares: a fresh program state per input, whose files
// live in memory (nothing touches the disk), whose message boxes are recorded
// quietly, on a virtual clock with the silent media player; and the split of
// one input into the several files a reader reads together.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "program/program_state.h"

namespace pimbley::fuzz {

// Files in memory, keyed by their path folded to lower case with every
// separator a backslash, as the game's case-insensitive paths are.
class MemoryFiles : public platform::FileSystem {
  public:
    std::filesystem::path Resolve(std::string_view path) override;
    bool Exists(std::string_view path) override;
    bool ReadAll(std::string_view path, std::string& bytes) override;
    bool WriteAtomically(std::string_view path, std::string_view bytes) override;
    bool Append(std::string_view path, std::string_view bytes) override;
    void Delete(std::string_view path) override;
    void InvalidateCache() override {}

    void Put(std::string_view path, std::string_view bytes);

  private:
    static std::string Key(std::string_view path);
    std::map<std::string, std::string> files_;
};

// The program folder of every fuzzed game.
inline constexpr const char* kProgramFolder = "\\game";

// A program state installed for one input, with its files in memory.
class World {
  public:
    World();
    ProgramState& program() { return scope_.state(); }
    MemoryFiles& files() { return *files_; }
    // Puts `bytes` at `relative` under the program folder ("\Info\x.txt").
    void Put(const std::string& relative, std::string_view bytes);

  private:
    MemoryFiles* files_;
    ScopedProgramState scope_;
};

// The input cut at each NUL byte into at most `count` parts (the last takes
// the rest); missing parts are empty.
std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count);

}  // namespace pimbley::fuzz
