// What a screen shows: frames cut from inside their pictures, and hot spots
// that one click can reach at once.
#include "checker/reference_walk.h"

namespace pimbley::checker {

void Walker::CheckFrames(const ObjectInfo& /*object*/) {}

void Walker::CheckHotSpots(const Instance& /*screen*/) {}

}  // namespace pimbley::checker
