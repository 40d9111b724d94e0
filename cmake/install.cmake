# What `cmake --install` puts where (GNU layout under any prefix): the two
# programs, the font, the desktop's menu entry, AppStream metadata, the icons
# drawn by tools/make_icons.cpp, the manual pages, the licence and the README.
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

# AppStream takes screenshots only from a web address: where the pictures the
# build takes (share/zorbelkan/screenshots) are published, the metadata names
# them; a build that is not told leaves them out rather than name an address
# that serves nothing.
set(ZORBELKAN_SCREENSHOT_URL "" CACHE STRING
    "Web folder where title.png, round-novice.png, round-advanced.png and top-ten.png are published, for the AppStream metadata")
set(ZORBELKAN_SCREENSHOTS_XML "")
if(ZORBELKAN_SCREENSHOT_URL)
  set(captions "The title" "A round at Novice" "A round at Advanced" "The top ten")
  set(ZORBELKAN_SCREENSHOTS_XML "<screenshots>")
  set(kind " type=\"default\"")
  foreach(shot title round-novice round-advanced top-ten)
    list(POP_FRONT captions caption)
    string(APPEND ZORBELKAN_SCREENSHOTS_XML "
    <screenshot${kind}>
      <caption>${caption}</caption>
      <image type=\"source\" width=\"640\" height=\"350\">${ZORBELKAN_SCREENSHOT_URL}/${shot}.png</image>
    </screenshot>")
    set(kind "")
  endforeach()
  string(APPEND ZORBELKAN_SCREENSHOTS_XML "
  </screenshots>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/${ZORBELKAN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${ZORBELKAN_APP_ID}.metainfo.xml @ONLY)

# The manual pages carry the version; they are installed compressed, without
# time stamps, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ZORBELKAN_MAN_PAGES)
foreach(page zorbelkan zorbelkan-sim)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.6.gz
    COMMAND ${GZIP_PROGRAM} -9n -f -k ${CMAKE_BINARY_DIR}/man/${page}.6
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.6
    COMMENT "Compressing the manual page ${page}.6")
  list(APPEND ZORBELKAN_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${ZORBELKAN_MAN_PAGES})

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
install(FILES ${ZORBELKAN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
