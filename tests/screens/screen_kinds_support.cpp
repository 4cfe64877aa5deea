// The screens' tests load screens as the screens they are.
#include "screens/screen_object.h"
#include "support/test_kinds.h"

namespace pimbley::testing {

void InstallRoomKinds() {
    InstallTestKinds({{"hall", &MakeKind<ScreenObject>}, {"overlay", &MakeKind<ScreenObject>}});
}

}  // namespace pimbley::testing
