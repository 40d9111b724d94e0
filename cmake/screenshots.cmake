# The game's screenshots, made by zorbelkan-sim from the game itself
# (tools/make_screenshots.sh): for the AppStream metadata, installed in
# share/zorbelkan/screenshots, and the README's picture (docs/images, which a
# test keeps the same as the build's).

# A cross build (the browser's) has no sim to make them with.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

set(ZORBELKAN_SCREENSHOTS title round-novice round-advanced top-ten)
set(ZORBELKAN_SCREENSHOT_FOLDER ${CMAKE_BINARY_DIR}/screenshots)
set(ZORBELKAN_SCREENSHOT_FILES)
foreach(shot ${ZORBELKAN_SCREENSHOTS})
  list(APPEND ZORBELKAN_SCREENSHOT_FILES ${ZORBELKAN_SCREENSHOT_FOLDER}/${shot}.png)
endforeach()
add_custom_command(
  OUTPUT ${ZORBELKAN_SCREENSHOT_FILES}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/make_screenshots.sh $<TARGET_FILE:zorbelkan-sim>
          ${CMAKE_SOURCE_DIR}/data/zobl.fnt ${ZORBELKAN_SCREENSHOT_FOLDER}
  DEPENDS zorbelkan-sim ${CMAKE_SOURCE_DIR}/tools/make_screenshots.sh ${CMAKE_SOURCE_DIR}/data/zobl.fnt
  COMMENT "Taking the game's screenshots with zorbelkan-sim"
  VERBATIM)
add_custom_target(screenshots ALL DEPENDS ${ZORBELKAN_SCREENSHOT_FILES})
install(FILES ${ZORBELKAN_SCREENSHOT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorbelkan/screenshots)

if(BUILD_TESTING)
  add_test(NAME readme_picture_is_the_builds
    COMMAND ${CMAKE_COMMAND} -E compare_files ${CMAKE_SOURCE_DIR}/docs/images/round-novice.png
            ${ZORBELKAN_SCREENSHOT_FOLDER}/round-novice.png)
endif()
