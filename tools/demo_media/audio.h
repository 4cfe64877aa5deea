#pragma once
// Sounds for the demo, synthesised from plain waveforms: the short effects
// (clicks, pick-ups, chimes, the cure fanfare) and the music under the game.
// Everything is computed from fixed numbers, so every run writes the same files.
#include <filesystem>
#include <vector>

namespace demo {

struct Sound {
    int rate = 22050;
    std::vector<float> samples;
};

// Writes a mono 16-bit PCM WAV, scaled so the loudest sample reaches `peak`.
bool WriteWav(const std::filesystem::path& file, const Sound& sound, double peak = 0.8);

Sound MakeClick();    // a soft button pop
Sound MakeScroll();   // a tiny tick for the tool bar arrows
Sound MakePickup();   // a rising bloop: a tool goes into the bag
Sound MakeArrive();   // a gentle whoosh when a room or hall opens
Sound MakeDing();     // the elevator's two-tone bell
Sound MakeChime();    // a patient feels a little better
Sound MakeFanfare();  // a patient is cured
Sound MakeTwinkle();  // sparkles for the healthy-tip screens
Sound MakeWon();      // a round of a game is won: a bright tune with a last long chord
Sound MakeLost();     // a round is lost: four soft falling notes, kind rather than sad
Sound MakeMusic();    // the cheerful tune that loops under the game

}  // namespace demo
