#include "engine/message_guard.h"

#include <cstddef>
#include <set>
#include <vector>

#include "content/content_error.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// One thread runs the game, so plain state does. `passing` holds the message
// of every open hand-over, outermost first. While `cutting`, every hand-over
// nested deeper than `cutDepth` is refused; once the loop's outermost
// hand-over has returned the game goes on.
struct Guard {
    std::vector<std::string> passing;
    bool cutting = false;
    std::size_t cutDepth = 0;
};

Guard& TheGuard() {
    static Guard guard;
    return guard;
}

// Where the loop that `message` closes began: the repeating run of messages
// on top of the stack reaches down to this depth. A deep chain that does not
// repeat is cut whole.
std::size_t LoopStart(const std::vector<std::string>& passing, const std::string& message) {
    std::size_t last = passing.size();
    while (last > 0 && passing[last - 1] != message) --last;
    if (last == 0) return 0;
    const std::set<std::string> cycle(passing.begin() + static_cast<std::ptrdiff_t>(last - 1),
                                      passing.end());
    std::size_t start = last - 1;
    while (start > 0 && cycle.count(passing[start - 1]) != 0) --start;
    return start;
}

}  // namespace

MessagePassage::MessagePassage(const std::string& message) : open_(false) {
    Guard& guard = TheGuard();
    if (Program().shutdownRequested) return;
    if (guard.cutting && guard.passing.size() > guard.cutDepth) return;
    if (guard.passing.size() >= static_cast<std::size_t>(kMostNestedMessages)) {
        guard.cutting = true;
        guard.cutDepth = LoopStart(guard.passing, message);
        ReportContentProblem("The message '" + message +
                             "' is passed back and forth without end; it was stopped.");
        return;
    }
    guard.passing.push_back(message);
    open_ = true;
}

MessagePassage::~MessagePassage() {
    Guard& guard = TheGuard();
    if (open_) guard.passing.pop_back();
    if (guard.cutting && guard.passing.size() <= guard.cutDepth) guard.cutting = false;
}

}  // namespace pimbley
