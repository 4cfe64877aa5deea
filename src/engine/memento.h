#pragma once
// The record of one object and its children that a saved game keeps: where it
// stands, whether it is shown and which state it is in. Screens keep one per
// screen while the program runs and write them to the saved game at exit.
#include <cstdint>
#include <memory>
#include <string>

#include "base/named_collection.h"

namespace pimbley {

class TextStream;

class GameObjectMemento {
  public:
    // Writes the whole record: "begin", name, state, x, y, "True"/"False", the
    // children's records in order, "end".
    void SaveToFile(TextStream& savedFile) const;
    // Reads the body of a record whose "begin" line the caller has read. A
    // record cut short by the end of the file keeps what was read; a second
    // child record with a name already read is skipped (the first one stays).
    void LoadFromFile(TextStream& savedFile);

    std::string m_strObjectName;
    std::string m_strCurrentState;
    std::int16_t m_nCurrentX = 0;
    std::int16_t m_nCurrentY = 0;
    bool m_bIsVisible = false;
    // One memento per child, keyed by the child's name, in child order.
    NamedCollection<std::shared_ptr<GameObjectMemento>> m_ptrMementoChildren;
};

}  // namespace pimbley
