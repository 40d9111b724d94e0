# The window test's helper that reads the game's window on an X server, and
# the window test's "skipped" status (no X server to be had).
if(ZORBELKAN_WINDOW)
  find_package(X11)
  if(X11_FOUND)
    add_executable(x11_probe tests/window_probe/x11_probe.cpp)
    target_link_libraries(x11_probe PRIVATE X11::X11)
  endif()
endif()

# The script tests are added after this file is read, so their properties are
# set once the whole folder is done.
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
    set_tests_properties window_xvfb_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
