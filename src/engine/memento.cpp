// Mementos: the record of where an object and its children stand, whether
// they are shown and which state they are in, made from a tree, restored into
// a tree, and written to and read from the saved game.
#include "engine/memento.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/content_number.h"
#include "content/text_file.h"
#include "engine/core_object.h"
#include "engine/global_objects.h"
#include "engine/obj_state.h"

namespace pimbley {

namespace {

// A position of the saved game: a decimal integer. One that is not is reported
// and read as 0, so the rest of the record still lines up.
std::int16_t ReadPosition(TextStream& savedFile) {
    const std::string line = savedFile.ReadLine();
    std::optional<std::int32_t> n =
        ParseContentNumber(line, RoundMode::HalfEven, NumberRange::Int16);
    if (n) return static_cast<std::int16_t>(*n);
    ReportContentError(savedFile.Path(), savedFile.LineNumber(),
                       ExpectedNumberText(NumberRange::Int16));
    return 0;
}

// "True" or "False" as written; a number counts as true unless it is 0.
bool ReadVisibility(TextStream& savedFile) {
    const std::string line = savedFile.ReadLine();
    if (EqualsIgnoreCase(line, "True")) return true;
    if (EqualsIgnoreCase(line, "False")) return false;
    if (std::optional<std::int32_t> n =
            ParseContentNumber(line, RoundMode::HalfEven, NumberRange::Int32)) {
        return *n != 0;
    }
    ReportContentError(savedFile.Path(), savedFile.LineNumber(), "\"True\" or \"False\"");
    return false;
}

}  // namespace

void GameObjectMemento::SaveToFile(TextStream& savedFile) const {
    savedFile.WriteLine("begin");
    savedFile.WriteLine(m_strObjectName);
    savedFile.WriteLine(m_strCurrentState);
    savedFile.WriteLine(std::to_string(m_nCurrentX));
    savedFile.WriteLine(std::to_string(m_nCurrentY));
    savedFile.WriteLine(m_bIsVisible ? "True" : "False");
    for (const auto& entry : m_ptrMementoChildren) {
        if (entry.value) entry.value->SaveToFile(savedFile);
    }
    savedFile.WriteLine("end");
}

void GameObjectMemento::LoadFromFile(TextStream& savedFile) {
    // A record cut short by the end of the file keeps what was read.
    if (savedFile.AtEndOfStream()) return;
    m_strObjectName = savedFile.ReadLine();
    if (savedFile.AtEndOfStream()) return;
    m_strCurrentState = savedFile.ReadLine();
    if (savedFile.AtEndOfStream()) return;
    m_nCurrentX = ReadPosition(savedFile);
    if (savedFile.AtEndOfStream()) return;
    m_nCurrentY = ReadPosition(savedFile);
    if (savedFile.AtEndOfStream()) return;
    m_bIsVisible = ReadVisibility(savedFile);
    while (!savedFile.AtEndOfStream()) {
        const std::string line = savedFile.ReadLine();
        if (EqualsIgnoreCase(line, "end")) return;
        // Any other line begins a child record. Of two children of one name
        // the first is kept.
        auto child = std::make_shared<GameObjectMemento>();
        child->LoadFromFile(savedFile);
        const std::string name = child->m_strObjectName;
        m_ptrMementoChildren.Add(name, std::move(child));
    }
}

// ---- CoreGameObject members ----

// Reads one line and returns the next one (empty at the end of the stream).
std::string CoreGameObject::GetObjHeader(TextStream& savedFile) {
    savedFile.ReadLine();
    return savedFile.ReadLine();
}

void CoreGameObject::CreateMemento(GameObjectMemento& memento) {
    // An object in a one-time state is saved in the state it will return to.
    if (m_cReturnState) {
        memento.m_strCurrentState = *m_cReturnState;
    } else {
        memento.m_strCurrentState = CurrentState();
    }
    memento.m_nCurrentX = m_nXPos;
    memento.m_nCurrentY = m_nYPos;
    memento.m_strObjectName = m_strObjectName;
    memento.m_bIsVisible = m_bVisible;
    for (const auto& entry : m_cChildren) {
        if (!entry.value) continue;
        auto child = std::make_shared<GameObjectMemento>();
        entry.value->CreateMemento(*child);
        memento.m_ptrMementoChildren.Add(entry.value->ObjectName(), std::move(child));
    }
}

void CoreGameObject::LoadMemento(GameObjectMemento& memento) {
    ProcessState(memento.m_strCurrentState);
    m_strObjectName = memento.m_strObjectName;
    m_nXPos = memento.m_nCurrentX;
    m_nYPos = memento.m_nCurrentY;
    m_bVisible = memento.m_bIsVisible;

    // Each child's name is read once: a cached screen gets its memento applied
    // on every visit, and reading every name again for every record made that
    // quadratic in string copies.
    std::vector<std::pair<std::string, GameObjectRef>> children;
    children.reserve(m_cChildren.Size());
    for (const auto& child : m_cChildren) {
        if (child.value) children.emplace_back(child.value->ObjectName(), child.value);
    }
    for (const auto& entry : memento.m_ptrMementoChildren) {
        if (!entry.value) continue;
        GameObjectMemento& childMemento = *entry.value;
        std::vector<GameObjectRef> named;
        for (const auto& [name, child] : children) {
            if (EqualsIgnoreCase(name, childMemento.m_strObjectName)) named.push_back(child);
        }
        if (!named.empty()) {
            for (const GameObjectRef& child : named) child->LoadMemento(childMemento);
            continue;
        }
        // A child the tree does not have may be a global object added during
        // play, such as a tool picked up into the tool bar: it comes back.
        GameObjectRef global = FindGlobalObject(childMemento.m_strObjectName);
        if (!global || global.get() == m_ptrDerivedObject) continue;
        global->LoadMemento(childMemento);
        m_cChildren.Add(global->ObjectName(), global);
    }
}

}  // namespace pimbley
