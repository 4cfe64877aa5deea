// The kinds of the test programs that run the whole program (app, demo,
// display): the program's own table, every kind of it.
#include "app/kind_factory.h"
#include "support/test_kinds.h"

namespace pimbley::testing {

void InstallRoomKinds() {
    InstallObjectKinds();
}

}  // namespace pimbley::testing
