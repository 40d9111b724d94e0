# The game's font "zobl.fnt" is made from data/zobl-font.txt by tools/make_font
# and committed. Every build makes it afresh into the build folder and stops
# when the committed file differs from it; `zobl_font_update` writes the fresh
# one over data/zobl.fnt after an edit of the art.
add_executable(make_font ${CMAKE_SOURCE_DIR}/tools/make_font.cpp)
target_include_directories(make_font PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(ZOBL_FONT_ART ${CMAKE_SOURCE_DIR}/data/zobl-font.txt)
set(ZOBL_FONT_COMMITTED ${CMAKE_SOURCE_DIR}/data/zobl.fnt)
set(ZOBL_FONT_FRESH ${CMAKE_BINARY_DIR}/zobl-from-art.fnt)
set(ZOBL_FONT_STAMP ${CMAKE_BINARY_DIR}/zobl-font-checked.stamp)

# The stamp is written only after a match, so a mismatch fails every build
# until it is mended.
add_custom_command(
  OUTPUT ${ZOBL_FONT_STAMP}
  COMMAND make_font ${ZOBL_FONT_ART} ${ZOBL_FONT_FRESH}
  COMMAND ${CMAKE_COMMAND} -E echo "Checking data/zobl.fnt against data/zobl-font.txt"
  COMMAND ${CMAKE_COMMAND} -E compare_files ${ZOBL_FONT_FRESH} ${ZOBL_FONT_COMMITTED}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZOBL_FONT_STAMP}
  DEPENDS make_font ${ZOBL_FONT_ART} ${ZOBL_FONT_COMMITTED}
  COMMENT "data/zobl.fnt must match data/zobl-font.txt (build zobl_font_update after editing the art)"
  VERBATIM)
add_custom_target(zobl_font_check ALL DEPENDS ${ZOBL_FONT_STAMP})

add_custom_target(zobl_font_update
  COMMAND make_font ${ZOBL_FONT_ART} ${ZOBL_FONT_COMMITTED}
  DEPENDS make_font
  COMMENT "Writing data/zobl.fnt from data/zobl-font.txt"
  VERBATIM)

if(BUILD_TESTING)
  add_test(NAME zobl_font_matches_art
    COMMAND ${CMAKE_COMMAND}
      -DMAKE_FONT=$<TARGET_FILE:make_font> -DART=${ZOBL_FONT_ART}
      -DCOMMITTED=${ZOBL_FONT_COMMITTED} -DFRESH=${CMAKE_BINARY_DIR}/zobl-from-art-test.fnt
      -P ${CMAKE_SOURCE_DIR}/cmake/scripts/compare_zobl_font.cmake)
endif()
