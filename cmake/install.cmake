# What `cmake --install` puts where (GNU layout under any prefix): the two
# programs, the font, the desktop's menu entry, AppStream metadata, the icons
# drawn by tools/make_icons.cpp, the manual page and the package's documents.
set(ZORBELKAN_APP_ID io.github.zorbelkan.Zorbelkan)

# A cross build (the browser's) has nothing to install or package.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

# The icons at every size, drawn by the block painter into the build folder.
add_executable(make_icons ${CMAKE_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE zorbelkan_headless zorbelkan_game)
set(ZORBELKAN_ICON_FOLDER ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ZORBELKAN_ICON_STAMP ${CMAKE_BINARY_DIR}/icons/icons.stamp)
add_custom_command(
  OUTPUT ${ZORBELKAN_ICON_STAMP}
  COMMAND make_icons ${ZORBELKAN_ICON_FOLDER} ${ZORBELKAN_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZORBELKAN_ICON_STAMP}
  DEPENDS make_icons
  COMMENT "Drawing the game's icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${ZORBELKAN_ICON_STAMP})

configure_file(${CMAKE_SOURCE_DIR}/data/desktop/${ZORBELKAN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${ZORBELKAN_APP_ID}.metainfo.xml @ONLY)

# Debian keeps manual pages and changelogs compressed, without time stamps.
set(ZORBELKAN_MAINTAINER "The Zorbelkan II developers <zorbelkan@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, name and address")
set(ZORBELKAN_DEB_RELEASE 1)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ZORBELKAN_MAN_PAGE ${CMAKE_BINARY_DIR}/zorbelkan.6.gz)
set(ZORBELKAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${ZORBELKAN_MAN_PAGE} ${ZORBELKAN_CHANGELOG}
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/data/zorbelkan.6 > ${ZORBELKAN_MAN_PAGE}
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_BINARY_DIR}/changelog.Debian > ${ZORBELKAN_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/zorbelkan.6 ${CMAKE_BINARY_DIR}/changelog.Debian
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(compressed_docs ALL DEPENDS ${ZORBELKAN_MAN_PAGE} ${ZORBELKAN_CHANGELOG})

set(ZORBELKAN_INSTALLED_PROGRAMS zorbelkan-sim)
if(TARGET zorbelkan)
  list(PREPEND ZORBELKAN_INSTALLED_PROGRAMS zorbelkan)
endif()
install(TARGETS ${ZORBELKAN_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/zobl.fnt DESTINATION ${CMAKE_INSTALL_DATADIR}/zorbelkan)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/${ZORBELKAN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${ZORBELKAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZORBELKAN_ICON_FOLDER} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")
# One page tells of both programs.
file(CREATE_LINK zorbelkan.6.gz ${CMAKE_BINARY_DIR}/zorbelkan-sim.6.gz SYMBOLIC)
install(FILES ${ZORBELKAN_MAN_PAGE} ${CMAKE_BINARY_DIR}/zorbelkan-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${ZORBELKAN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
