#include "engine/message_guard.h"

#include "content/content_error.h"
#include "content/program_state.h"

namespace pimbley {

namespace {

// One thread runs the game, so plain counters do. `g_cutting` stays set from
// the moment a loop is found until the outermost hand-over returns.
int g_depth = 0;
bool g_cutting = false;

}  // namespace

MessagePassage::MessagePassage(const std::string& message) : open_(false) {
    if (Program().shutdownRequested || g_cutting) return;
    if (g_depth >= kMostNestedMessages) {
        g_cutting = true;
        ReportContentProblem("The message '" + message +
                             "' is passed back and forth without end; it was stopped.");
        return;
    }
    ++g_depth;
    open_ = true;
}

MessagePassage::~MessagePassage() {
    if (open_) --g_depth;
    if (g_depth == 0) g_cutting = false;
}

}  // namespace pimbley
