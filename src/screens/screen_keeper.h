#pragma once
// The screen registry: every screen of the game by name (from the screen
// list), a small cache of built screens, and the saved state of every screen
// it has let go, so that a screen built again comes back as the player left it.
// The same saved states are written to the saved game at exit and read back at
// the next start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/named_collection.h"
#include "engine/game_object.h"

namespace pimbley {

class GameObjectMemento;

// One line of the screen list.
class ScreenInfoEntry {
  public:
    std::string m_strScreenFilePath;  // the screen's object file, relative to the program folder
    std::string m_strScreenName;      // line 2 of that object file
};

// One built screen held by the cache.
class ScreenCacheEntry {
  public:
    GameObjectRef m_ptrGameObject;
    // Age: 0 when last asked for, one more each time any screen is asked for.
    std::int16_t m_nTimeStamp = 0;
    // The game logic layer no longer needs the screen: it may be evicted.
    bool m_bIsReleased = false;
};

class ScreenKeeper {
  public:
    // Past this many entries, building another screen evicts one released screen.
    static constexpr std::size_t kCacheLimit = 4;

    ScreenKeeper();
    ~ScreenKeeper();
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

    // Reads the screen list (`screenMasterFileName` relative to the program
    // folder). `logicLayer` becomes the parent of every screen built;
    // `screenSurface` goes to the object factory. A missing list or screen
    // file is reported by the file layer; the list ends there.
    void InitializeScreenKeeper(const std::string& screenMasterFileName,
                                MessageReceiver* logicLayer, SurfaceRef screenSurface);
    // The screen, from the cache or built from its files, with its stored
    // state applied; null when the list has no such screen or it cannot be
    // built. Sub-game screens and tutorials are built anew every time.
    GameObjectRef GetScreen(const std::string& screenName);
    // Marks the screen's cache entry released (it stays built until evicted).
    void FreeToReleaseScreen(GameObject* screen);
    // Stores the screen's state, releases it and drops it from the cache.
    void ReleaseScreen(GameObject* screen);
    // Stores a fresh memento of a cached screen (never of a sub-game or tutorial).
    void SaveScreen(GameObject* screen);
    // Applies the stored memento of the screen's name, if there is one.
    void LoadScreen(GameObject* screen);
    // The saved game "<program folder>\<fileName>": every cached screen's
    // state is stored first. The file is replaced atomically; false when it
    // could not be written (the previous file then stays).
    bool SaveGame(const std::string& fileName);
    // The same file as SaveGame would write now, but the fresh mementos of the
    // cached screens go only into the file: the saved states stay as they are,
    // so that play goes on exactly as if nothing had been written.
    bool SaveGameDuringPlay(const std::string& fileName);
    // Reads the saved game into the saved states; a missing file is a fresh
    // game. A record cut short by the end of the file is reported and left
    // out; of two records of one name the first is kept.
    void LoadGame(const std::string& fileName);
    // Releases every cached screen and empties every table.
    void Release();

    // Whether the screen list names `screenName` (ignoring case).
    bool IsListed(const std::string& screenName) const;
    // Whether `screen` itself is held by the cache.
    bool IsCached(const GameObject* screen) const;

    // The tables, in their order (for the layer's diagnostics and tests).
    const NamedCollection<std::shared_ptr<ScreenInfoEntry>>& ScreenList() const {
        return m_cScreenList;
    }
    const NamedCollection<std::shared_ptr<ScreenCacheEntry>>& Cache() const {
        return m_cScreenCache;
    }
    const NamedCollection<std::shared_ptr<GameObjectMemento>>& SavedStates() const {
        return m_cSavedStates;
    }
    // Stores a memento under its name: the old one of that name goes, the new
    // one is appended at the end.
    void StoreMemento(std::shared_ptr<GameObjectMemento> memento);

  private:
    // The cache entry holding a screen of `name`, or null.
    ScreenCacheEntry* FindCached(const std::string& name);
    void ApplyStoredMemento(GameObject& screen);
    void StoreMementoOf(GameObject& screen);
    // The built screens of the cache, in cache order (held, so that object
    // code run on them cannot pull one away mid-walk).
    std::vector<GameObjectRef> CachedScreens() const;
    // Writes `states` as the saved game "<program folder>\<fileName>".
    static bool WriteSavedGame(const NamedCollection<std::shared_ptr<GameObjectMemento>>& states,
                               const std::string& fileName);
    // Evicts the oldest released entry other than the tool bar and the cursor
    // layer, if there is one.
    void EvictOne();

    NamedCollection<std::shared_ptr<ScreenInfoEntry>> m_cScreenList;
    NamedCollection<std::shared_ptr<ScreenCacheEntry>> m_cScreenCache;
    NamedCollection<std::shared_ptr<GameObjectMemento>> m_cSavedStates;
    MessageReceiver* m_ptrLogicLayer = nullptr;  // non-owning: the layer owns the keeper
    SurfaceRef m_hScreenSurface;
};

// Screens built anew each time and never saved: kind "subgame", or a name
// containing "tutorial".
bool IsTransientScreen(GameObject& screen);

}  // namespace pimbley
