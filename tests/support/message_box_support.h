#pragma once
// The texts of the message boxes shown so far in the current program state,
// whose message boxes are recorded (as every test's are).
#include <string>
#include <vector>

#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley::testing {

inline std::vector<std::string> ShownBoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box :
         dynamic_cast<platform::RecordingMessageBoxService&>(*Program().services.messageBoxes)
             .Shown())
        texts.push_back(box.text);
    return texts;
}

}  // namespace pimbley::testing
