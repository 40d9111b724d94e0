# Tests of the window build: the helper that reads the game's window on an X
# server, the key events test (it needs SDL, which the main test executable
# does not link), and the window test's "skipped" status (no X server).
if(ZORBELKAN_WINDOW AND BUILD_TESTING)
  find_package(X11)
  if(X11_FOUND)
    add_executable(x11_probe tests/window_probe/x11_probe.cpp)
    target_link_libraries(x11_probe PRIVATE X11::X11 PkgConfig::PNG)
  endif()
endif()

# Tests are set up once the whole folder is read: GoogleTest is found and the
# script tests are added after this file.
function(zorbelkan_window_tests)
  if(NOT BUILD_TESTING)
    return()
  endif()
  if(ZORBELKAN_WINDOW)
    file(GLOB WINDOW_BACKEND_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/window_backend/*_test.cpp)
    add_executable(window_key_tests ${WINDOW_BACKEND_TESTS} src/platform/window/window_keys.cpp
                                    src/platform/window/window_place.cpp
                                    src/platform/window/key_bindings.cpp src/platform/window/gamepads.cpp
                                    src/platform/window/descriptor_waits.cpp)
    target_link_libraries(window_key_tests PRIVATE zorbelkan_headless zorbelkan_game PkgConfig::SDL2
                          GTest::gtest GTest::gtest_main)
    gtest_discover_tests(window_key_tests DISCOVERY_TIMEOUT 60)
  endif()
  set_tests_properties(window_xvfb_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  set_tests_properties(window_manager_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
  set_tests_properties(window_options_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  set_tests_properties(window_signals_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  set_tests_properties(window_small_screen_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  set_tests_properties(window_replay_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
  set_tests_properties(window_play_files_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorbelkan_window_tests)
endif()
