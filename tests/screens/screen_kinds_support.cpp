// The screens' tests load screens as the screens they are.
#include "screens/screen_object.h"
#include "support/test_kinds.h"

namespace pimbley::testing {

void InstallRoomKinds() {
    InstallTestKinds({{"hall", &NewObject<ScreenObject>}, {"overlay", &NewObject<ScreenObject>}});
}

}  // namespace pimbley::testing
