#pragma once
// The standard streams carry the trace and the messages byte for byte, with
// the same line ends on every system (Windows would turn "\n" into "\r\n").
namespace pimbley::platform {

// Makes the standard streams binary. On Windows the game is a windowed
// program (a double-click opens no console window), so one started from a
// console is also connected to it here, unless its streams are redirected.
void PrepareStandardStreams();

}  // namespace pimbley::platform
