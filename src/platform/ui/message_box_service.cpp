/*
 * Headless message boxes: Show appends each text and title to the record and Beep counts one more,
 * and each is echoed to stderr when printing was asked for.
 */
#include "platform/ui/message_box_service.h"

#include <cstdio>

namespace pimbley::platform {

void RecordingMessageBoxService::Show(const std::string& text, const std::string& title) {
    shown_.push_back(RecordedMessageBox{text, title});
    if (print_) std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

void RecordingMessageBoxService::Beep() {
    ++beeps_;
    if (print_) std::fprintf(stderr, "[beep]\n");
}

}  // namespace pimbley::platform
