#include "platform/system/standard_streams.h"

namespace pimbley::platform {

// POSIX streams are bytes already.
void UseBinaryStandardStreams() {}

}  // namespace pimbley::platform
