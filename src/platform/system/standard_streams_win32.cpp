#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/system/standard_streams.h"

namespace pimbley::platform {

namespace {

// Whether the stream `which` leads somewhere: a file, a pipe or a console.
bool Connected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void PrepareStandardStreams() {
    // A windowed program has no console of its own. Started from one (the
    // headless runner, --help), it writes there; streams the caller
    // redirected stay as they are. Started by a double-click, there is no
    // console to attach to, and nothing changes.
    const bool in = Connected(STD_INPUT_HANDLE);
    const bool out = Connected(STD_OUTPUT_HANDLE);
    const bool err = Connected(STD_ERROR_HANDLE);
    if ((!in || !out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!in) std::freopen("CONIN$", "r", stdin);
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace pimbley::platform
