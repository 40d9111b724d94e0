# The Windows build takes the same sources as any other, but a file under
# src/platform/windows/ stands in for the POSIX file at the same place under
# src/platform/ (windows/files.cpp for files.cpp, windows/window/gamepads.cpp
# for window/gamepads.cpp); a Windows file with no POSIX twin is added to the
# part of the build its folder names.
function(zorbelkan_windows_counterparts list_var folder)
  set(sources ${${list_var}})
  set(windows_root ${CMAKE_SOURCE_DIR}/src/platform/windows)
  file(GLOB counterparts CONFIGURE_DEPENDS ${windows_root}/${folder}*.cpp)
  foreach(counterpart ${counterparts})
    file(RELATIVE_PATH relative ${windows_root} ${counterpart})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/platform/${relative})
    list(APPEND sources ${counterpart})
  endforeach()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

# Two POSIX names the shared sources use have plain Windows equivalents in
# mingw-w64's C library: the thread-safe localtime_r, and O_NOINHERIT for
# O_CLOEXEC (a descriptor no child process inherits).
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L O_CLOEXEC=_O_NOINHERIT)
# windows.h without its macros min and max, which std::min and std::max need,
# and for Windows 7 and later.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 UNICODE _UNICODE)

# pkg-config's -lz is looked up as a file: the static library, never the
# import library of zlib1.dll beside it (the executables need no DLL but
# Windows' own).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
