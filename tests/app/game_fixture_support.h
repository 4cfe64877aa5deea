#pragma once
// The fixture game (tests/fixtures/game) for the app tests: a fresh copy per
// test, the built program run on it headless, and the trace it wrote.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/native_file_system.h"
#include "support/temp_folder_support.h"
#include "support/trace_support.h"

namespace pimbley::testing {

// A copy of the fixture game in a temporary program folder.
class GameFolder : public TempFolder {
  public:
    GameFolder();
    // A file of the program folder, as the game wrote it ("<missing>" when absent).
    std::string File(const std::string& relative) const { return Read(relative); }
    bool Has(const std::string& relative) const {
        return std::filesystem::exists(path() / relative);
    }
};

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> trace;  // the trace file's lines
};

// Runs the built program (or the copy of it at `binary`) with `args`, each
// passed as one argument; stdout and stderr are captured.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::string& binary = PIMBLEY_BINARY);

// Runs the game headless on `folder` with the input script `script` and a
// trace; `extra` goes on the command line after them.
ProgramRun PlayHeadless(const GameFolder& folder, const std::string& script,
                        const std::vector<std::string>& extra = {});

// The lines that contain `text`.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, std::string_view text);

// An input script of `lines`, one command per line.
std::string Script(const std::vector<std::string>& lines);

// The input command that clicks at `where` ("x y").
std::string Click(const std::string& where);

// Where the fixture game's tool bar slot k (0 to 5) is, as "x y".
std::string Slot(int k);

#define EXPECT_IN_ORDER(lines, ...)                                                       \
    do {                                                                                  \
        std::string why;                                                                  \
        EXPECT_TRUE(::pimbley::testing::ContainsInOrder(lines, __VA_ARGS__, why)) << why; \
    } while (0)

// The real file layer with a count of writes per file name and a failure that
// can be armed for the next write of one file name.
class WatchedFileSystem : public platform::FileSystem {
  public:
    std::filesystem::path Resolve(std::string_view path) override { return native_.Resolve(path); }
    bool Exists(std::string_view path) override { return native_.Exists(path); }
    bool ReadAll(std::string_view path, std::string& bytes) override {
        return native_.ReadAll(path, bytes);
    }
    bool WriteAtomically(std::string_view path, std::string_view bytes) override;
    bool Append(std::string_view path, std::string_view bytes) override;
    void Delete(std::string_view path) override { native_.Delete(path); }
    void InvalidateCache() override { native_.InvalidateCache(); }

    // The next write of a file named `fileName` (any folder, ignoring case)
    // stops after `bytes` bytes, as if the process died during it.
    void FailNextWriteOf(const std::string& fileName, std::size_t bytes);
    // Writes (replacements and appends) of files named `fileName` so far.
    int Writes(const std::string& fileName) const;

  private:
    void Count(std::string_view path);
    platform::NativeFileSystem native_;
    std::map<std::string, int> writes_;
    std::string failName_;
    std::size_t failAfter_ = 0;
};

}  // namespace pimbley::testing
