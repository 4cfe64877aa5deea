#pragma once
// The standard streams carry the trace and the messages byte for byte, with
// the same line ends on every system (Windows would turn "\n" into "\r\n").
namespace pimbley::platform {

void UseBinaryStandardStreams();

}  // namespace pimbley::platform
