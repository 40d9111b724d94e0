# `font_sheets` draws every glyph of the three fonts enlarged into PNG sheets
# in the build folder's sheets/ folder, for looking at the art.
add_executable(font_sheets_tool ${CMAKE_SOURCE_DIR}/tools/font_sheets.cpp)
target_link_libraries(font_sheets_tool PRIVATE zorbelkan_headless zorbelkan_game)

add_custom_target(font_sheets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sheets
  COMMAND font_sheets_tool ${CMAKE_BINARY_DIR}/zobl-from-art.fnt ${CMAKE_BINARY_DIR}/sheets
  DEPENDS font_sheets_tool zobl_font_check
  COMMENT "Writing glyph sheets into sheets/"
  VERBATIM)
