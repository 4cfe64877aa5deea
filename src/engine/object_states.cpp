// Object states: changing state, what starts and stops on a change, run states
// that return to the state they were run from, a patient's pain states, and the
// state-name rules scripts use.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/string_functions.h"
#include "engine/animation_state.h"
#include "engine/core_object.h"
#include "engine/obj_state.h"
#include "engine/progress_state.h"
#include "program/program_state.h"
#include "sound/sound_state.h"

namespace pimbley {

namespace {

bool IsWord(const std::string& text, const char* word) {
    return EqualsIgnoreCase(text, word);
}

// Where a state's faulty reference is reported: the object's folder and name
// (a state carries no line of its own once loaded).
std::string ObjectLocation(CoreGameObject& object) {
    const std::string name = "object '" + object.ObjectName() + "'";
    if (object.CurrentDirectory().empty()) return name;
    return object.CurrentDirectory() + " (" + name + ")";
}

// A sound or animation of the current state that leads nowhere: reported at
// its line of the state file (`offset` lines below the state's name) when the
// current state is the one that names it, else at the object.
void ReportStateReference(CoreGameObject& object, std::int32_t offset, const std::string& name,
                          const std::string& expected) {
    const std::shared_ptr<ObjState> state = object.QueryObjState(object.CurrentState());
    if (state != nullptr && !state->SourceFile.empty() &&
        EqualsIgnoreCase(offset == 1 ? state->SoundState : state->AnimationState, name)) {
        ReportContentError(state->SourceFile, state->SourceLine + offset, expected);
        return;
    }
    ReportContentError(ObjectLocation(object), 0, expected);
}

}  // namespace

std::string CoreGameObject::ProcessState(const std::string& state) {
    std::shared_ptr<ObjState>* found = m_cObjStates.Find(state);
    if (found == nullptr) return "nothing";
    // Held here: the sound and animation started below may change state again
    // (a single-frame run state returns within its first tick).
    const std::shared_ptr<ObjState> next = *found;
    if (m_ptrCurrObjState) m_strPrevSound = m_ptrCurrObjState->SoundState;
    m_ptrCurrObjState = next;
    if (m_bObjectOn) {
        PlayStateSound(next->SoundState);
        StartAnimation(next->AnimationState);
    } else if (EqualsIgnoreCase(m_strObjectName, "doctor") &&
               !ContainsIgnoreCase(next->SoundState, "subgame")) {
        // The doctor keeps talking while off (he explains tools from the tool
        // bar); a sub-game's sounds wait until he is on.
        PlayStateSound(next->SoundState);
    }
    return "nothing";
}

void CoreGameObject::PlayStateSound(const std::string& name) {
    if (IsWord(name, "unchanged")) return;
    if (!IsWord(m_strPrevSound, "nothing") && !IsWord(m_strPrevSound, "unchanged")) {
        if (std::shared_ptr<SoundState>* previous = m_cSoundStates.Find(m_strPrevSound)) {
            if (*previous) (*previous)->StopSound();
        }
    }
    if (IsWord(name, "nothing")) return;
    std::shared_ptr<SoundState>* found = m_cSoundStates.Find(name);
    if (found == nullptr || !*found) {
        ReportStateReference(*this, 1, name, "a sound named '" + name + "'");
        return;
    }
    const std::shared_ptr<SoundState> sound = *found;
    sound->PlaySound();
    m_strCurrSound = name;
}

void CoreGameObject::StartAnimation(const std::string& name) {
    if (IsWord(name, "unchanged")) return;
    if (IsWord(name, "nothing")) {
        KillObjectTimer();
        return;
    }
    if (EqualsIgnoreCase(name, m_strCurrAnimation)) return;
    KillObjectTimer();
    if (IsWord(name, "terminate") || m_bNoPicture) return;
    m_strCurrAnimation = name;
    std::shared_ptr<AnimationState>* found = m_cAnimationStates.Find(name);
    if (found == nullptr || !*found) {
        // Remembered as running all the same, so re-entering the state does
        // not report it again.
        ReportStateReference(*this, 2, name, "an animation state named '" + name + "'");
        return;
    }
    const std::shared_ptr<AnimationState> animation = *found;
    animation->Reset();
    if (animation->GetNumFrames() < 2) {
        m_nTimerID = 0;
        SetCurrentFrames(animation->GetCurrAnimationPos());
    } else {
        StartObjectTimer(animation->Interval());
    }
    // The first frames show at once, without waiting for the timer.
    CoreGameObject::UpdateAnimationState();
}

// The state changes here go to the core itself, not to the kind object.
void CoreGameObject::OnStateDone() {
    if (!m_cReturnState) return;
    const std::string returnState = *m_cReturnState;
    m_cReturnState.reset();
    if (EqualsIgnoreCase(m_strObjectType, "patient") && m_ptrCurrObjState &&
        ContainsIgnoreCase(m_ptrCurrObjState->Name, "-owww")) {
        if (!EqualsIgnoreCase(Program().settings.DifficultyLevel, "Easy")) {
            // A wrong step: the patient starts the treatment over.
            CoreGameObject::ProcessState("default");
            NotifyParent("toobj_doctor_runstate_startover", false, false);
            NotifyParent("totype_invention_changestate_default", false, false);
        } else {
            NotifyParent("toobj_doctor_runstate_tryagain", false, false);
            CoreGameObject::ProcessState(returnState);
        }
        return;
    }
    CoreGameObject::ProcessState(returnState);
}

void CoreGameObject::RunState(const std::string& name) {
    if (!m_ptrCurrObjState) {
        ReportContentError(ObjectLocation(*this), 0,
                           "a current state to return to before running state '" + name + "'");
        return;
    }
    const bool isDoctor = EqualsIgnoreCase(m_strObjectName, "doctor");
    if (EqualsIgnoreCase(name, m_ptrCurrObjState->Name) && !isDoctor) return;
    // An object already in a run state keeps its first return state.
    if (!m_cReturnState) m_cReturnState = m_ptrCurrObjState->Name;
    GameObject* target = Self();
    target->ProcessState(name);
}

std::optional<std::string> NextProgressState(const std::string& state) {
    if (EqualsIgnoreCase(state, "default")) return std::string("better1");
    if (!ContainsIgnoreCase(state, "better")) return state;
    const std::string rest = SF_remove(state, "better");
    const std::optional<std::int32_t> step =
        ParseContentNumber(rest, RoundMode::HalfEven, NumberRange::Int32);
    if (!step || *step == INT32_MAX) return std::nullopt;
    return "better" + std::to_string(*step + 1);
}

std::string CoreGameObject::IncrementStateName(const std::string& state) {
    if (std::optional<std::string> next = NextProgressState(state)) return *next;
    ReportContentError(ObjectLocation(*this), 0,
                       "a progress state 'better' followed by a whole number, not '" + state + "'");
    return state;
}

std::string CoreGameObject::BaseStateName() {
    if (!m_ptrCurrObjState) return std::string();
    return SF_remove(SF_remove(m_ptrCurrObjState->Name, "-highlight"), "highlight");
}

}  // namespace pimbley
