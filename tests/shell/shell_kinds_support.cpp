// The shell's tests load the launcher's figure, a patient of the engine's kinds.
#include "support/test_kinds.h"

namespace pimbley::testing {

void InstallRoomKinds() {
    InstallTestKinds();
}

}  // namespace pimbley::testing
