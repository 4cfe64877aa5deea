/*
 * Tracks one sound file for a game object or for global use. Initialize rewrites the extension and
 * checks that the file exists; LoadSound or PlaySound then hand the path to a player, and the
 * other calls forward to it. With a parent, the player is fetched from the parent on every call,
 * so several states take turns putting their file into one shared player. Without a parent, the
 * state creates its own DShowObj in Initialize, and only when the file exists.
 */
#include "sound/sound_state.h"

#include "base/text_compare.h"
#include "platform/files/file_system.h"
#include "program/program_state.h"
#include "sound/dshow_obj.h"
#include "sound/player_owner.h"

namespace pimbley {

std::string ApplySoundExtensionRule(const std::string& path) {
    std::string result = path;
    const std::size_t at = FindIgnoreCase(result, ".wav");
    // Four characters are replaced by four, and only the first match changes: "x\Hit.WAV" becomes
    // "x\Hit.wma".
    if (at != std::string::npos) result.replace(at, 4, ".wma");
    return result;
}

SoundState::SoundState() = default;

SoundState::~SoundState() {
    // Only a player this state owns and has loaded is removed here; a parent's shared player is
    // left to the parent.
    if (m_ptrParent == nullptr && m_bAvailable && m_bLoaded && m_ptrDShowObj) {
        m_ptrDShowObj->Remove();
    }
}

void SoundState::SetParent(PlayerOwner* parent) {
    m_ptrParent = parent;
}

DShowObj* SoundState::PlayerInUse() const {
    if (m_ptrParent != nullptr) return m_ptrParent->GetDShowObj().get();
    return m_ptrDShowObj.get();
}

std::string SoundState::TracePath() const {
    const std::string& appPath = Program().settings.AppPath;
    // The prefix is cut only when the path is strictly longer than it. With AppPath "C:\P" and
    // sound "C:\p\obj\x.wma", the trace shows "\obj\x.wma".
    if (!appPath.empty() && m_strSound.size() > appPath.size() &&
        EqualsIgnoreCase(std::string_view(m_strSound).substr(0, appPath.size()), appPath)) {
        return m_strSound.substr(appPath.size());
    }
    return m_strSound;
}

void SoundState::Initialize(const std::string& soundfile, bool /*isGlobal*/) {
    m_strSound = ApplySoundExtensionRule(soundfile);
    const bool exists = Program().services.files->Exists(m_strSound);
    // No player is made for a missing file, and a player made earlier is kept when Initialize runs
    // again.
    if (m_ptrParent == nullptr && exists && !m_ptrDShowObj) {
        m_ptrDShowObj = std::make_shared<DShowObj>();
    }
    m_bAvailable = exists;
    // A missing sound plays as nothing; it is worth a line in the log, not a box.
    if (!exists) ReportSoundFileFailure(m_strSound, "File " + m_strSound + " not found", false);
}

void SoundState::SetLoopState(const std::string& text) {
    m_bDoWeLoop = EqualsIgnoreCase(text, "loop");
}

void SoundState::LoadSound() {
    // With a parent, the file is handed over on every load, because another state of the same
    // parent may have put its own file into the shared player since. DShowObj::Initialize skips
    // the reload when the file is already held.
    if (m_ptrParent != nullptr) {
        m_bLoaded = true;
        if (DShowObj* player = PlayerInUse()) player->Initialize(m_strSound);
    } else if (!m_bLoaded && m_bAvailable && m_ptrDShowObj) {
        m_bLoaded = true;
        m_ptrDShowObj->Initialize(m_strSound);
    }
}

void SoundState::PlaySound() {
    if (!m_bAvailable) return;
    if (m_ptrParent != nullptr) {
        m_bLoaded = true;
        if (DShowObj* player = PlayerInUse()) player->Initialize(m_strSound);
    } else if (!m_bLoaded && m_ptrDShowObj) {
        m_bLoaded = true;
        m_ptrDShowObj->Initialize(m_strSound);
    }
    // A parent may give no player, and then nothing plays.
    DShowObj* player = PlayerInUse();
    if (player == nullptr) return;
    player->Play();
    ProgramState& program = Program();
    if (program.diagnostics.trace) program.diagnostics.trace("sound", TracePath());
}

void SoundState::StopSound() {
    if (!m_bAvailable) return;
    DShowObj* player = PlayerInUse();
    if (player == nullptr) return;
    player->StopSound();
    ProgramState& program = Program();
    if (program.diagnostics.trace) program.diagnostics.trace("stopsound", TracePath());
}

void SoundState::SetRate(double newRate) {
    if (DShowObj* player = PlayerInUse()) player->SetRate(newRate);
}

void SoundState::Pause() {
    if (DShowObj* player = PlayerInUse()) player->Pause();
}

void SoundState::SetVolume(std::int32_t newVolume) {
    if (DShowObj* player = PlayerInUse()) player->SetVolume(newVolume);
}

bool SoundState::IsPlaying() {
    if (!m_bAvailable) return false;
    DShowObj* player = PlayerInUse();
    return player != nullptr && player->StillPlaying(0);
}

}  // namespace pimbley
