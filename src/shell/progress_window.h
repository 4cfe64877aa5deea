#pragma once
// The loading progress window's model: the percentages of "\Info\TimeToLoad.txt",
// one per tick of the start-up, the bar's width and its label.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pimbley {

class ProgressWindow {
  public:
    static constexpr std::int32_t kFullWidth = 500;  // pixels at 100 %

    // Shows the window; the first call reads TimeToLoad.txt.
    void TurnOnProgressBar();
    void RegisterTick();
    void UpdateProgressbar(std::int32_t percentage);
    void TurnOffProgressBar();

    bool Visible() const { return visible_; }
    std::int32_t BarWidth() const { return barWidth_; }
    const std::string& Label() const { return label_; }
    std::int16_t Ticks() const { return ticks_; }
    const std::vector<std::int32_t>& Percentages() const { return percentages_; }

    // Told after the window is shown or hidden and after the bar changes, so
    // that a real window can be drawn again.
    std::function<void(const ProgressWindow&)> observer;

  private:
    void Load();

    bool loaded_ = false;
    bool visible_ = false;
    std::vector<std::int32_t> percentages_;
    std::int16_t ticks_ = 0;
    std::int32_t barWidth_ = 0;
    std::string label_ = "0% Loaded";
};

}  // namespace pimbley
