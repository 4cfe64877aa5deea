#pragma once
// The beep as a sound: a short generated tone played on the sound device, so
// that it is heard wherever the game was started from (a desktop menu has no
// terminal to ring). The device is opened at the first beep and kept.
#include <cstdint>
#include <vector>

namespace pimbley::platform {

class BeepTone {
  public:
    BeepTone() = default;
    ~BeepTone();
    BeepTone(const BeepTone&) = delete;
    BeepTone& operator=(const BeepTone&) = delete;

    // Starts the tone (a beep still sounding starts over); false when no
    // sound device could be opened.
    bool Play();

    // The tone's samples: signed 16-bit mono at `rate` per second, a sine
    // of 880 Hz for 150 ms that rises and falls over 10 ms at each end, so
    // that it does not click.
    static std::vector<std::int16_t> Samples(int rate);

  private:
    std::uint32_t device_ = 0;
    int rate_ = 0;
    bool subsystem_ = false;
};

}  // namespace pimbley::platform
