# `gallery` paints every block style and colour, the framed shapes, the three
# fonts through the text operations and each large lettering into PNG sheets
# in the build folder, for looking at by eye.
add_executable(gallery_tool ${CMAKE_SOURCE_DIR}/tools/gallery.cpp)
target_link_libraries(gallery_tool PRIVATE zorbelkan_headless zorbelkan_game)

add_custom_target(gallery
  COMMAND gallery_tool ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS gallery_tool
  COMMENT "Writing gallery-*.png into the build folder"
  VERBATIM)
