// The screen registry and cache, and the saved game built on the screens'
// mementos.
#include "screens/screen_keeper.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/memento.h"
#include "engine/object_factory.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// Mementos of these never go into the saved game: the cursor layer, and
// screens that are played afresh every time.
bool KeptOutOfSavedGame(const std::string& name) {
    return ContainsIgnoreCase(name, "shooter") || ContainsIgnoreCase(name, "square") ||
           ContainsIgnoreCase(name, "cursors") || ContainsIgnoreCase(name, "tutorial");
}

// Object trees are a few levels deep; a saved record nested deeper than this
// is not one the game wrote.
constexpr int kMaxSavedDepth = 64;

struct RecordExtent {
    std::size_t end = 0;  // index just past the record's "end" line
    int depth = 0;        // 1 for a record without children
};

// Measures the record whose "begin" line is lines[begin] the way a memento
// reads it: "begin", five field lines taken whatever they say, then "end" or
// another record, as often as needed. nullopt when the lines run out first.
std::optional<RecordExtent> MeasureRecord(const std::vector<std::string>& lines,
                                          std::size_t begin) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = begin;
    for (;;) {
        // A record opens at lines[i].
        ++depth;
        if (depth > deepest) deepest = depth;
        i += 6;
        if (i > lines.size()) return std::nullopt;
        for (;;) {
            if (i >= lines.size()) return std::nullopt;
            if (!EqualsIgnoreCase(lines[i], "end")) break;  // a child record opens here
            ++i;
            if (--depth == 0) return RecordExtent{i, deepest};
        }
    }
}

}  // namespace

bool IsTransientScreen(GameObject& screen) {
    return EqualsIgnoreCase(screen.ObjectType(), "subgame") ||
           ContainsIgnoreCase(screen.ObjectName(), "tutorial");
}

ScreenKeeper::ScreenKeeper() = default;

ScreenKeeper::~ScreenKeeper() {
    Release();
}

void ScreenKeeper::InitializeScreenKeeper(const std::string& screenMasterFileName,
                                          MessageReceiver* logicLayer, SurfaceRef screenSurface) {
    m_ptrLogicLayer = logicLayer;
    m_hScreenSurface = std::move(screenSurface);

    const std::string& appPath = Program().settings.AppPath;
    std::unique_ptr<TextStream> list =
        OpenTextFile(appPath + screenMasterFileName, TextStream::kRead, false);
    if (!list) return;
    while (!list->AtEndOfStream()) {
        const std::string screenFile = list->ReadLine();
        if (IsBlankLine(screenFile)) continue;
        // A screen whose file is missing (reported by the file layer) or cut
        // short is left out; the other screens stay playable.
        std::unique_ptr<TextStream> objectFile =
            OpenTextFile(appPath + screenFile, TextStream::kRead, false);
        if (!objectFile) continue;
        objectFile->ReadLine();  // the kind, not needed here
        if (objectFile->AtEndOfStream()) {
            ReportContentError(objectFile->Path(), 2, "the screen's name");
            continue;
        }
        auto entry = std::make_shared<ScreenInfoEntry>();
        entry->m_strScreenFilePath = screenFile;
        entry->m_strScreenName = objectFile->ReadLine();
        objectFile->Close();
        const std::string name = entry->m_strScreenName;
        if (!m_cScreenList.Add(name, std::move(entry))) {
            ReportContentError(list->Path(), list->LineNumber(),
                               "a screen whose name '" + name + "' is not listed yet");
        }
    }
}

bool ScreenKeeper::IsListed(const std::string& screenName) const {
    return m_cScreenList.Contains(screenName);
}

bool ScreenKeeper::IsCached(const GameObject* screen) const {
    if (screen == nullptr) return false;
    for (const auto& entry : m_cScreenCache) {
        if (entry.value && entry.value->m_ptrGameObject.get() == screen) return true;
    }
    return false;
}

ScreenCacheEntry* ScreenKeeper::FindCached(const std::string& name) {
    for (auto& entry : m_cScreenCache) {
        if (entry.value && entry.value->m_ptrGameObject &&
            EqualsIgnoreCase(entry.value->m_ptrGameObject->ObjectName(), name)) {
            return entry.value.get();
        }
    }
    return nullptr;
}

void ScreenKeeper::ApplyStoredMemento(GameObject& screen) {
    std::shared_ptr<GameObjectMemento>* stored = m_cSavedStates.Find(screen.ObjectName());
    if (stored == nullptr || !*stored) return;
    // Held: applying runs object code that must not find the record gone.
    const std::shared_ptr<GameObjectMemento> memento = *stored;
    screen.LoadMemento(*memento);
}

void ScreenKeeper::StoreMemento(std::shared_ptr<GameObjectMemento> memento) {
    if (!memento) return;
    const std::string name = memento->m_strObjectName;
    m_cSavedStates.Remove(name);
    m_cSavedStates.Add(name, std::move(memento));
}

void ScreenKeeper::StoreMementoOf(GameObject& screen) {
    auto memento = std::make_shared<GameObjectMemento>();
    screen.CreateMemento(*memento);
    StoreMemento(std::move(memento));
}

GameObjectRef ScreenKeeper::GetScreen(const std::string& screenName) {
    GameObjectRef found;
    if (ScreenCacheEntry* entry = FindCached(screenName)) {
        found = entry->m_ptrGameObject;
        entry->m_bIsReleased = false;
        entry->m_nTimeStamp = 0;
    }
    // Every entry ages by one, the one asked for included. The age saturates:
    // a screen kept for a very long game stays the oldest rather than wrapping
    // round to the youngest.
    for (auto& entry : m_cScreenCache) {
        if (entry.value && entry.value->m_nTimeStamp < std::numeric_limits<std::int16_t>::max()) {
            ++entry.value->m_nTimeStamp;
        }
    }
    if (found) {
        ApplyStoredMemento(*found);
        return found;
    }

    const std::shared_ptr<ScreenInfoEntry>* listed = m_cScreenList.Find(screenName);
    if (listed == nullptr || !*listed) return nullptr;
    GameObjectRef screen =
        CreateGameObject(Program().settings.AppPath + (*listed)->m_strScreenFilePath,
                         m_hScreenSurface, m_ptrLogicLayer);
    if (!screen) return nullptr;
    ApplyStoredMemento(*screen);
    if (IsTransientScreen(*screen)) return screen;

    if (m_cScreenCache.Size() > kCacheLimit) EvictOne();
    auto entry = std::make_shared<ScreenCacheEntry>();
    entry->m_ptrGameObject = screen;
    m_cScreenCache.Add(screen->ObjectName(), std::move(entry));
    return screen;
}

void ScreenKeeper::EvictOne() {
    GameObjectRef oldest;
    std::int16_t oldestStamp = 0;
    for (const auto& entry : m_cScreenCache) {
        const ScreenCacheEntry* cached = entry.value.get();
        if (cached == nullptr || !cached->m_bIsReleased || !cached->m_ptrGameObject) continue;
        const std::string name = cached->m_ptrGameObject->ObjectName();
        if (EqualsIgnoreCase(name, "tools") || EqualsIgnoreCase(name, "cursors")) continue;
        if (!oldest || cached->m_nTimeStamp > oldestStamp) {
            oldest = cached->m_ptrGameObject;
            oldestStamp = cached->m_nTimeStamp;
        }
    }
    if (oldest) ReleaseScreen(oldest.get());
}

void ScreenKeeper::FreeToReleaseScreen(GameObject* screen) {
    if (screen == nullptr) return;
    if (ScreenCacheEntry* entry = FindCached(screen->ObjectName())) entry->m_bIsReleased = true;
}

void ScreenKeeper::ReleaseScreen(GameObject* screen) {
    if (screen == nullptr) return;
    const std::string name = screen->ObjectName();
    ScreenCacheEntry* entry = FindCached(name);
    if (entry == nullptr) return;
    // Held until the entry is gone: releasing must not destroy the screen
    // while it is being released.
    const GameObjectRef cached = entry->m_ptrGameObject;
    if (!EqualsIgnoreCase(cached->ObjectType(), "subgame")) StoreMementoOf(*cached);
    cached->Release(false);
    for (auto it = m_cScreenCache.begin(); it != m_cScreenCache.end(); ++it) {
        if (it->value && it->value->m_ptrGameObject == cached) {
            m_cScreenCache.Erase(it);
            break;
        }
    }
}

void ScreenKeeper::SaveScreen(GameObject* screen) {
    if (screen == nullptr || IsTransientScreen(*screen)) return;
    ScreenCacheEntry* entry = FindCached(screen->ObjectName());
    if (entry == nullptr) return;
    const GameObjectRef cached = entry->m_ptrGameObject;
    StoreMementoOf(*cached);
}

void ScreenKeeper::LoadScreen(GameObject* screen) {
    if (screen != nullptr) ApplyStoredMemento(*screen);
}

std::vector<GameObjectRef> ScreenKeeper::CachedScreens() const {
    std::vector<GameObjectRef> cached;
    for (const auto& entry : m_cScreenCache) {
        if (entry.value && entry.value->m_ptrGameObject)
            cached.push_back(entry.value->m_ptrGameObject);
    }
    return cached;
}

bool ScreenKeeper::SaveGame(const std::string& fileName) {
    for (const GameObjectRef& screen : CachedScreens()) StoreMementoOf(*screen);
    return WriteSavedGame(m_cSavedStates, fileName);
}

bool ScreenKeeper::SaveGameDuringPlay(const std::string& fileName) {
    NamedCollection<std::shared_ptr<GameObjectMemento>> states = m_cSavedStates;
    for (const GameObjectRef& screen : CachedScreens()) {
        auto memento = std::make_shared<GameObjectMemento>();
        screen->CreateMemento(*memento);
        // Replaced the way StoreMemento replaces: the fresh one goes last.
        const std::string name = memento->m_strObjectName;
        states.Remove(name);
        states.Add(name, std::move(memento));
    }
    return WriteSavedGame(states, fileName);
}

bool ScreenKeeper::WriteSavedGame(const NamedCollection<std::shared_ptr<GameObjectMemento>>& states,
                                  const std::string& fileName) {
    std::unique_ptr<TextStream> file =
        OpenTextFile(Program().settings.AppPath + "\\" + fileName, TextStream::kWrite, true);
    if (!file) return false;
    file->WriteLine("begin");
    for (const auto& entry : states) {
        if (!entry.value || KeptOutOfSavedGame(entry.value->m_strObjectName)) continue;
        entry.value->SaveToFile(*file);
    }
    file->WriteLine("end");
    return file->Close();
}

void ScreenKeeper::LoadGame(const std::string& fileName) {
    const std::string path = Program().settings.AppPath + "\\" + fileName;
    if (!FileExists(path)) return;
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    if (!file) return;
    std::vector<std::string> lines;
    std::string text;
    while (!file->AtEndOfStream()) {
        lines.push_back(file->ReadLine());
        text += lines.back();
        text += '\n';
    }
    file->Close();

    // The records are measured first, so that one cut short by the end of
    // the file is left out whole instead of restoring half a screen (say, a
    // screen hidden because its visibility line was never written).
    TextStream saved(path, TextStream::kRead, std::move(text));
    saved.ReadLine();  // the opening "begin"
    std::size_t i = 1;
    while (i < lines.size()) {
        if (EqualsIgnoreCase(lines[i], "end")) return;
        const std::optional<RecordExtent> extent = MeasureRecord(lines, i);
        if (!extent) {
            ReportContentError(
                path, static_cast<std::int32_t>(lines.size()),
                "the record begun on line " + std::to_string(i + 1) + " to end with \"end\"");
            return;
        }
        if (extent->depth > kMaxSavedDepth) {
            ReportContentError(
                path, static_cast<std::int32_t>(i + 1),
                "records nested at most " + std::to_string(kMaxSavedDepth) + " deep");
            for (std::size_t skip = i; skip < extent->end; ++skip) saved.ReadLine();
            i = extent->end;
            continue;
        }
        saved.ReadLine();  // this record's "begin"
        auto memento = std::make_shared<GameObjectMemento>();
        memento->LoadFromFile(saved);
        i = extent->end;
        // Of two records of one name the first is kept.
        const std::string name = memento->m_strObjectName;
        m_cSavedStates.Add(name, std::move(memento));
    }
}

void ScreenKeeper::Release() {
    for (const GameObjectRef& screen : CachedScreens()) screen->Release(false);
    m_cScreenList.Clear();
    m_cScreenCache.Clear();
    m_cSavedStates.Clear();
    m_ptrLogicLayer = nullptr;
    m_hScreenSurface.reset();
}

}  // namespace pimbley
