#pragma once
// One guard on every hand-over of a message (an object's handling, a pass up
// or down, the game logic layer's handling). Messages run depth first, so
// content whose messages keep answering each other — a "won" that a sub-game
// screen passes up and the layer sends straight back down, say — would recurse
// until the stack runs out. Past a depth that no sensible content comes near,
// the loop is cut: it is reported once as a content error naming the message,
// and every hand-over inside the loop is dropped until the loop's outermost
// hand-over returns. Whatever handed that one over goes on with its next
// statement, as it would after any other message.
//
// Once the game has ended (the orderly shutdown or a fatal end was asked for),
// every hand-over is refused: nothing of the game runs after its end.
#include <string>

namespace pimbley {

class MessagePassage {
  public:
    explicit MessagePassage(const std::string& message);
    ~MessagePassage();
    MessagePassage(const MessagePassage&) = delete;
    MessagePassage& operator=(const MessagePassage&) = delete;

    // Whether the message may be handed on.
    bool Open() const { return open_; }

  private:
    bool open_;
};

// How many hand-overs may be nested before the chain counts as a loop.
inline constexpr int kMostNestedMessages = 200;

}  // namespace pimbley
