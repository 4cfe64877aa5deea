/*
 * Models the loading bar. The first TurnOnProgressBar reads TimeToLoad.txt once into percentages_,
 * skipping lines that do not parse as numbers. Each RegisterTick then shows the next entry through
 * UpdateProgressbar, and every visible change is passed to observer.
 */
#include "shell/progress_window.h"

#include <memory>

#include "content/content_number.h"
#include "content/text_file.h"
#include "program/program_state.h"

namespace pimbley {

void ProgressWindow::Load() {
    loaded_ = true;
    ticks_ = 0;
    // A missing TimeToLoad.txt leaves the bar at 0 %; loading goes on. It is
    // optional, so its absence is not reported as a missing file.
    std::string path = Program().settings.AppPath + "\\Info\\TimeToLoad.txt";
    if (!FileExists(path)) return;
    auto stream = OpenTextFile(path, TextStream::kRead, false);
    while (stream && !stream->AtEndOfStream()) {
        std::string line = stream->ReadLine();
        auto value = ParseContentNumber(line, RoundMode::HalfEven, NumberRange::Int32);
        if (value) percentages_.push_back(*value);
    }
}

void ProgressWindow::TurnOnProgressBar() {
    if (!loaded_) Load();
    visible_ = true;
    if (observer) observer(*this);
}

void ProgressWindow::RegisterTick() {
    ++ticks_;
    std::int16_t entries = static_cast<std::int16_t>(percentages_.size());
    // Ticks stop at the last entry: with 3 entries a fourth tick shows percentages_[2] again, and
    // with none nothing is shown.
    if (ticks_ > entries) ticks_ = entries;
    if (ticks_ > 0) UpdateProgressbar(percentages_[static_cast<std::size_t>(ticks_ - 1)]);
}

void ProgressWindow::UpdateProgressbar(std::int32_t percentage) {
    // A value of 37 % gives 500 * 37 / 100 = 185 pixels.
    barWidth_ = kFullWidth * percentage / 100;
    label_ = std::to_string(percentage) + "% loaded";
    if (Program().diagnostics.trace)
        Program().diagnostics.trace("progress", std::to_string(percentage));
    if (observer) observer(*this);
}

void ProgressWindow::TurnOffProgressBar() {
    visible_ = false;
    if (observer) observer(*this);
}

}  // namespace pimbley
