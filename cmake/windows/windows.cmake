# The Windows build's own steps: what the executables link besides the game,
# their resources (icon, version), the portable zip and the installer.
if(TARGET zorbelkan)
  # clock_gettime, which the frame trace reads, comes with mingw-w64's
  # POSIX threads library, linked in whole as everything else is.
  target_link_libraries(zorbelkan PRIVATE pthread)
endif()

# The game's icon, made from the icons the Linux build draws with the block
# painter (its icons/hicolor folder), at the sizes Windows shows.
set(ZORBELKAN_ICON_FOLDER "" CACHE PATH "The icons/hicolor folder of a Linux build of the game")
if(NOT ZORBELKAN_ICON_FOLDER)
  message(FATAL_ERROR "The Windows build takes its icon from a Linux build: set ZORBELKAN_ICON_FOLDER")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZORBELKAN_ICO ${CMAKE_BINARY_DIR}/zorbelkan.ico)
set(icon_pictures)
foreach(size 16 32 48 64 128 256)
  list(APPEND icon_pictures ${ZORBELKAN_ICON_FOLDER}/${size}x${size}/apps/io.github.zorbelkan.Zorbelkan.png)
endforeach()
add_custom_command(OUTPUT ${ZORBELKAN_ICO}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_ico.py ${ZORBELKAN_ICO} ${icon_pictures}
  DEPENDS ${icon_pictures} ${CMAKE_SOURCE_DIR}/tools/make_ico.py
  COMMENT "Packing the game's icon for Windows" VERBATIM)
add_custom_target(windows_icon DEPENDS ${ZORBELKAN_ICO})

# Each executable carries the icon and the project's version.
function(zorbelkan_windows_resources target description)
  set(ZORBELKAN_RC_NAME ${target})
  set(ZORBELKAN_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/zorbelkan.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZORBELKAN_ICO})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} windows_icon)
endfunction()
zorbelkan_windows_resources(zorbelkan-sim "Zorbelkan II, the headless game driven by commands")
if(TARGET zorbelkan)
  zorbelkan_windows_resources(zorbelkan "Zorbelkan II, a colour-block puzzle game")
endif()
