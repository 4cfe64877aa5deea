# Builds the Debian package of a build tree and checks its listing and fields.
#   cmake -DBUILD=<build tree> -DWORK=<scratch folder> -P package_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cpack -G DEB -B "${WORK}" --config "${BUILD}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
file(GLOB packages "${WORK}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK}, found: ${packages}")
endif()
execute_process(COMMAND dpkg-deb -c ${packages} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
set(missing "")
foreach(expected
    ./usr/bin/pimbley
    ./usr/bin/pimbley_check_content
    ./usr/share/pimbley/content-version.txt
    ./usr/share/pimbley/Info/screens.txt
    ./usr/share/pimbley/Info/doodle.wma
    ./usr/share/pimbley/InfoEasy/Puzzles/Puzzle1.txt
    ./usr/share/applications/pimbley.desktop
    ./usr/share/icons/hicolor/128x128/apps/pimbley.png
    ./usr/share/man/man6/pimbley.6
    ./usr/share/doc/pimbley/CHANGELOG.md)
  string(FIND "${listing}" " ${expected}\n" at)
  if(at EQUAL -1)
    list(APPEND missing ${expected})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the package lacks: ${missing}\nlisting:\n${listing}")
endif()
# Nothing from the build tree or the player's files may ship.
foreach(unwanted userdata.txt GameRunning.txt HelpSys.txt general.txt /build/)
  string(FIND "${listing}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package holds ${unwanted}:\n${listing}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${packages} Package Version Section Depends OUTPUT_VARIABLE fields)
foreach(field "Package: pimbley" "Section: games" "Depends: ")
  string(FIND "${fields}" "${field}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's fields lack '${field}':\n${fields}")
  endif()
endforeach()
string(REGEX MATCH "Depends: [^\n]*libsdl2" sdl "${fields}")
if(NOT sdl)
  message(FATAL_ERROR "the package does not depend on SDL2:\n${fields}")
endif()
# Without a font the dialogs' text would fall back to the built-in letters.
string(REGEX MATCH "Depends: [^\n]*fonts-liberation" font "${fields}")
if(NOT font)
  message(FATAL_ERROR "the package does not depend on a font package:\n${fields}")
endif()
message(STATUS "package ${packages} holds every expected file")
