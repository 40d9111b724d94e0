# The browser build, configured with emcmake (make web): the game library
# with the web backend, compiled to WebAssembly, and the static site in
# site/: index.html, zorbelkan.js, zorbelkan.wasm and zobl.fnt.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/site)

# endProgram unwinds to main with an exception.
target_compile_options(zorbelkan_game PRIVATE -fexceptions)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(zorbelkan-web ${WEB_SOURCES})
target_compile_options(zorbelkan-web PRIVATE -fexceptions)
target_link_libraries(zorbelkan-web PRIVATE zorbelkan_game)
set_target_properties(zorbelkan-web PROPERTIES
  OUTPUT_NAME zorbelkan
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR}
  LINK_DEPENDS "${WEB_PAGE_DIR}/page.js;${WEB_PAGE_DIR}/index.html;${WEB_PAGE_DIR}/touch_map.js;${WEB_PAGE_DIR}/touch_play.js;${WEB_PAGE_DIR}/wake_lock.js")
# ASYNCIFY lets each of the game's waits return to the browser and resume.
target_link_options(zorbelkan-web PRIVATE
  -fexceptions
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_zorbelkan_screen,_zorbelkan_state,_zorbelkan_symbols,_zorbelkan_set_symbols,_zorbelkan_pad_key,_zorbelkan_typing_name"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString"
  --pre-js ${WEB_PAGE_DIR}/page.js)

# The page's own modules, loaded by index.html beside the game's script.
set(WEB_PAGE_MODULES touch_map.js touch_play.js wake_lock.js)
list(TRANSFORM WEB_PAGE_MODULES PREPEND ${WEB_PAGE_DIR}/ OUTPUT_VARIABLE WEB_PAGE_MODULE_PATHS)
add_custom_command(TARGET zorbelkan-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_DIR}/index.html ${WEB_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_MODULE_PATHS} ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/zobl.fnt ${WEB_SITE_DIR}/zobl.fnt
  VERBATIM)
add_custom_target(web-site ALL DEPENDS zorbelkan-web)
