// The engine's tests load the engine's own kinds; screens load as plain objects.
#include "support/test_kinds.h"

namespace pimbley::testing {

void InstallRoomKinds() {
    InstallTestKinds();
}

}  // namespace pimbley::testing
