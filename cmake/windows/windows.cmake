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

# --- The two ways to get the game: a portable zip and an installer.
# The players' README and the licence, with Windows' line ends.
set(ZORBELKAN_DIST ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/README.txt.in ${ZORBELKAN_DIST}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${ZORBELKAN_DIST}/LICENSE.txt NEWLINE_STYLE CRLF)

set(ZORBELKAN_ZIP_NAME zorbelkan-${PROJECT_VERSION}-win64)
set(ZORBELKAN_ZIP ${CMAKE_BINARY_DIR}/${ZORBELKAN_ZIP_NAME}.zip)
set(zip_folder ${CMAKE_BINARY_DIR}/zip/${ZORBELKAN_ZIP_NAME})
find_program(ZIP_PROGRAM zip REQUIRED)
# One folder in the zip, with the font beside the game: unpacked anywhere
# it is a game folder of its own.
add_custom_command(OUTPUT ${ZORBELKAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${ZORBELKAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorbelkan> $<TARGET_FILE:zorbelkan-sim>
          ${CMAKE_SOURCE_DIR}/data/zobl.fnt ${ZORBELKAN_DIST}/README.txt ${ZORBELKAN_DIST}/LICENSE.txt ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip ${ZIP_PROGRAM} -q -X -r ${ZORBELKAN_ZIP} ${ZORBELKAN_ZIP_NAME}
  DEPENDS zorbelkan zorbelkan-sim ${CMAKE_SOURCE_DIR}/data/zobl.fnt ${ZORBELKAN_DIST}/README.txt ${ZORBELKAN_DIST}/LICENSE.txt
  COMMENT "Packing ${ZORBELKAN_ZIP_NAME}.zip" VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${ZORBELKAN_ZIP})

# The installer, made with nsis: per user (the default) or for all users
# (/AllUsers, as an administrator).
find_program(MAKENSIS_PROGRAM makensis REQUIRED)
set(ZORBELKAN_INSTALLER ${CMAKE_BINARY_DIR}/zorbelkan-${PROJECT_VERSION}-win64-setup.exe)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/installer.nsi.in ${CMAKE_BINARY_DIR}/installer.nsi @ONLY)
add_custom_command(OUTPUT ${ZORBELKAN_INSTALLER}
  COMMAND ${MAKENSIS_PROGRAM} -V2 -NOCD
          -DGAME_EXE=$<TARGET_FILE:zorbelkan> -DSIM_EXE=$<TARGET_FILE:zorbelkan-sim>
          ${CMAKE_BINARY_DIR}/installer.nsi
  DEPENDS zorbelkan zorbelkan-sim ${CMAKE_BINARY_DIR}/installer.nsi ${ZORBELKAN_ICO}
          ${ZORBELKAN_DIST}/README.txt ${ZORBELKAN_DIST}/LICENSE.txt
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the installer with makensis" VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${ZORBELKAN_INSTALLER})
