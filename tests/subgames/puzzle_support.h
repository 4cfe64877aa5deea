#pragma once
// A small program folder for puzzle tests, made in a temporary folder: the
// shared piece data (one 48 x 48 opaque picture per kind), a puzzle object
// with the sound "highlight2", and boards written from piece lists.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/virtual_timer_service.h"
#include "program/program_state.h"
#include "subgames/puzzle/puzzle_objects.h"
#include "support/temp_folder_support.h"

namespace pimbley::testing {

// One definition of a puzzle file.
struct PieceSpec {
    std::string kind;
    int column = 0;
    int row = 0;
    int vx = 0;
    int vy = 0;
    bool movable = false;
    std::string state = "nothing";
    std::vector<std::string> layers = {};
    std::string subType = "nothing";
};

// Text of a puzzle file holding these pieces.
std::string BoardText(const std::vector<PieceSpec>& pieces);

// A parent that records what the puzzle tells it.
class MessageLog : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject*, bool, bool) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

class PuzzleWorld {
  public:
    PuzzleWorld();
    ~PuzzleWorld();

    // Writes `text` at `relative` (slashes) under the program folder.
    void Write(const std::string& relative, const std::string& text);
    // Writes the board as Info/Boards/<name>.txt.
    void WriteBoard(const std::string& name, const std::vector<PieceSpec>& pieces);
    // A puzzle object named `name` whose data file's sixth line is `sixthLine`,
    // loaded under the recording parent and switched on.
    std::shared_ptr<PuzzleObject> Load(const std::string& name, const std::string& sixthLine);
    // Writes the board and loads a puzzle reading it.
    std::shared_ptr<PuzzleObject> LoadBoard(const std::vector<PieceSpec>& pieces,
                                            const std::string& name = "Puzzle1");

    platform::VirtualTimerService& Clock();
    int Beeps() const;
    int Highlights() const;
    const std::filesystem::path& Folder() const { return folder_.path(); }

    ScopedProgramState program;
    MessageLog parent;
    std::vector<std::pair<std::string, std::string>> trace;

  private:
    TempFolder folder_;
};

// The kinds the piece data knows.
const std::vector<std::string>& PieceKinds();

}  // namespace pimbley::testing
