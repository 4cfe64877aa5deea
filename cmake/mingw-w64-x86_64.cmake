# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which std::thread needs). PIMBLEY_WINDOWS_PREFIX names the folder holding
# the libraries built for Windows (tools/build-windows.sh builds it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

if(NOT PIMBLEY_WINDOWS_PREFIX AND DEFINED ENV{PIMBLEY_WINDOWS_PREFIX})
  set(PIMBLEY_WINDOWS_PREFIX $ENV{PIMBLEY_WINDOWS_PREFIX})
endif()
set(PIMBLEY_WINDOWS_PREFIX "${PIMBLEY_WINDOWS_PREFIX}" CACHE PATH "Libraries built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PIMBLEY_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${PIMBLEY_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows libraries only, with their static link
# lines (the game links everything into one executable).
if(PIMBLEY_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${PIMBLEY_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/../tools/windows/pkg-config-static"
      CACHE FILEPATH "pkg-config for the Windows libraries")
endif()
