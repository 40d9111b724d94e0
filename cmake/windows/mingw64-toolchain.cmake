# Cross-building for 64-bit Windows with Debian's mingw-w64. The libraries
# (static SDL2 and libpng, from tools/windows_libs.sh) lie under
# ZORBELKAN_WINDOWS_LIBS, which the make rule passes in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_host}-gcc)
set(CMAKE_CXX_COMPILER ${mingw_host}-g++)
set(CMAKE_RC_COMPILER ${mingw_host}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_host} ${ZORBELKAN_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the Windows libraries, and gives what a static link
# needs (SDL2's system libraries, libpng's zlib).
# (The compiler checks read this file again without the folder: they leave
# the environment as the first reading set it.)
if(ZORBELKAN_WINDOWS_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZORBELKAN_WINDOWS_LIBS}/lib/pkgconfig:/usr/${mingw_host}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(PKG_CONFIG_ARGN --static)
# The C and C++ run-time libraries go into the executables, so that they need
# nothing but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
