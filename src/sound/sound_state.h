#pragma once
// A named sound file with a little playback state. A sound state with a parent
// plays through the parent object's shared player (GetDShowObj); one without a
// parent (global sounds, the music) owns its player.
#include <cstdint>
#include <memory>
#include <string>

namespace pimbley {

class DShowObj;
class PlayerOwner;

class SoundState {
  public:
    SoundState();
    ~SoundState();
    SoundState(const SoundState&) = delete;
    SoundState& operator=(const SoundState&) = delete;

    // Non-owning; the parent owns this sound state.
    void SetParent(PlayerOwner* parent);
    const std::string& Name() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    // Full path as the program writes it ("<AppPath>\obj\x.wma").
    const std::string& Sound() const { return m_strSound; }
    void SetSound(const std::string& sound) { m_strSound = sound; }
    // Recorded only: every sound plays once; the music is repeated by the frame
    // counter.
    bool DoWeLoop() const { return m_bDoWeLoop; }
    void SetDoWeLoop(bool loop) { m_bDoWeLoop = loop; }
    // False when unavailable; otherwise whether the player in use has not yet
    // played to its end.
    bool IsPlaying();
    // Hands the file to the player ahead of the first play.
    void LoadSound();
    void SetLoopState(const std::string& text);
    void StopSound();
    void SetRate(double newRate);
    void Pause();
    void SetVolume(std::int32_t newVolume);
    // Plays from the beginning.
    void PlaySound();
    // Applies the ".wav" -> ".wma" rule to `soundfile`, stores it as Sound and
    // notes whether the file exists (a missing one is reported once and the
    // sound plays as nothing).
    void Initialize(const std::string& soundfile, bool isGlobal);

    PlayerOwner* ParentObject() const { return m_ptrParent; }
    bool Available() const { return m_bAvailable; }
    bool Loaded() const { return m_bLoaded; }
    // The own player, or null (present only without a parent).
    const std::shared_ptr<DShowObj>& OwnPlayer() const { return m_ptrDShowObj; }

  private:
    // The parent's shared player when there is a parent, else the own one.
    DShowObj* PlayerInUse() const;
    // Sound relative to the program folder, as the trace shows it.
    std::string TracePath() const;

    std::string m_strName;
    std::string m_strSound;
    bool m_bDoWeLoop = false;
    std::shared_ptr<DShowObj> m_ptrDShowObj;
    PlayerOwner* m_ptrParent = nullptr;
    bool m_bAvailable = false;
    bool m_bLoaded = false;
};

// The extension rule: the first ".wav" (ignoring case) becomes ".wma".
std::string ApplySoundExtensionRule(const std::string& path);

}  // namespace pimbley
