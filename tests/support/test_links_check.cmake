# Checks the rule that keeps test programs in their room (cmake -P this file):
# planted link lists, and the rooms above the test's own that must be found.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PimbleyTestLinks.cmake)
set(PIMBLEY_ROOM_ORDER base platform content sound script engine screens render subgames
    diagnostics shell checker app)

function(expect room libraries expected)
  pimbley_rooms_above("${room}" "${libraries}" above)
  if(NOT "${above}" STREQUAL "${expected}")
    message(SEND_ERROR "tests/${room} linking '${libraries}': found '${above}', expected '${expected}'")
  endif()
endfunction()

# Its own room, the rooms below, stand-ins and outside libraries pass.
expect(engine "pimbley_engine;pimbley_content;pimbley_test_support;GTest::gtest" "")
expect(base "pimbley_base;pimbley_warnings" "")
# A room above is found, the umbrella counting as app.
expect(content "pimbley_content;pimbley_engine;pimbley_test_support" "pimbley_engine")
expect(screens "pimbley_screens;pimbley_core" "pimbley_core")
expect(render "pimbley_render;pimbley_app;pimbley_subgames" "pimbley_app;pimbley_subgames")
expect(checker "pimbley_checker;pimbley_app" "pimbley_app")
# The whole program's tests may link everything.
expect(app "pimbley_app;pimbley_core" "")
expect(demo "pimbley_app" "")
