#include "platform/system/standard_streams.h"

namespace pimbley::platform {

// POSIX streams are bytes already, and always the caller's.
void PrepareStandardStreams() {}

}  // namespace pimbley::platform
