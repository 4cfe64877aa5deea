/*
 * Routes message boxes and beeps through the current program state: each goes to the trace when
 * one is set, then to the message box service; without a service, messages go to stderr and beeps
 * are dropped.
 */
#include "program/message_box.h"

#include <cstdio>

#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley {

void ShowMessageBox(const std::string& text) {
    ProgramState& program = Program();
    if (program.diagnostics.trace) program.diagnostics.trace("messagebox", text);
    if (program.services.messageBoxes) {
        program.services.messageBoxes->Show(text, "Pimbley");
    } else {
        std::fprintf(stderr, "[Pimbley] %s\n", text.c_str());
    }
}

void Beep() {
    ProgramState& program = Program();
    if (program.diagnostics.trace) program.diagnostics.trace("beep", "");
    if (program.services.messageBoxes) program.services.messageBoxes->Beep();
}

}  // namespace pimbley
