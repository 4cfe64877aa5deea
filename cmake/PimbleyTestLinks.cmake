# A test program links its own room, the rooms below it and the test-only
# libraries of tests/support, never a room above it: a test that needs a
# higher room belongs to that room's tests.

# Sets `out_var` to the libraries among `libraries` that are rooms above
# `room` in PIMBLEY_ROOM_ORDER, the rooms lowest first (pimbley_<room>; the
# umbrella pimbley_core stands for app). A test folder that is no room (demo,
# display) tests the whole program.
function(pimbley_rooms_above room libraries out_var)
  list(FIND PIMBLEY_ROOM_ORDER "${room}" limit)
  set(above "")
  if(NOT limit EQUAL -1)
    foreach(lib IN LISTS libraries)
      set(name "${lib}")
      if(name STREQUAL "pimbley_core")
        set(name pimbley_app)
      endif()
      if(name MATCHES "^pimbley_(.+)$")
        list(FIND PIMBLEY_ROOM_ORDER "${CMAKE_MATCH_1}" at)
        if(at GREATER limit)
          list(APPEND above "${lib}")
        endif()
      endif()
    endforeach()
  endif()
  set(${out_var} "${above}" PARENT_SCOPE)
endfunction()

# Stops the configuration when the test program `target` of the test folder
# `room` links a room above it, directly or through a library of tests/support
# (pimbley_test_*).
function(pimbley_check_test_links target room)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(NOT links)
      continue()
    endif()
    foreach(lib IN LISTS links)
      if(lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${lib}")
      if(lib MATCHES "^pimbley_test_" AND TARGET ${lib})
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
  # The rooms as the top CMakeLists.txt declares them (pimbley_room).
  get_property(PIMBLEY_ROOM_ORDER GLOBAL PROPERTY PIMBLEY_ROOM_ORDER)
  pimbley_rooms_above("${room}" "${seen}" above)
  if(above)
    message(FATAL_ERROR "${target} (tests/${room}) links ${above}, above the room it tests: "
                        "move the tests that need it to the tests of that room")
  endif()
endfunction()
