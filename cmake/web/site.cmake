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
# The page around the game: small modules of one job each, run inside the
# game's script before it starts, joined in this order (each one's needs
# come before it; page_core.js holds what they share).
set(WEB_PAGE_PRE_JS page_core.js page_address.js page_symbols.js page_loading.js page_full_screen.js
  page_gamepad.js page_picture.js page_sound.js page_storage.js page_end.js page_seed.js page_test_hooks.js)
list(TRANSFORM WEB_PAGE_PRE_JS PREPEND ${WEB_PAGE_DIR}/ OUTPUT_VARIABLE WEB_PAGE_PRE_JS_PATHS)
set(WEB_PAGE_PRE_JS_OPTIONS "")
foreach(module IN LISTS WEB_PAGE_PRE_JS_PATHS)
  list(APPEND WEB_PAGE_PRE_JS_OPTIONS "SHELL:--pre-js ${module}")  # SHELL: keeps each --pre-js
endforeach()
set_target_properties(zorbelkan-web PROPERTIES
  OUTPUT_NAME zorbelkan
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR}
  LINK_DEPENDS "${WEB_PAGE_PRE_JS_PATHS};${WEB_PAGE_DIR}/index.html;${WEB_PAGE_DIR}/touch_map.js;${WEB_PAGE_DIR}/touch_play.js;${WEB_PAGE_DIR}/wake_lock.js;${WEB_PAGE_DIR}/offline.js;${WEB_PAGE_DIR}/manifest.webmanifest")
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
  ${WEB_PAGE_PRE_JS_OPTIONS})

# The page's own modules, loaded by index.html beside the game's script, and
# the web app's manifest.
set(WEB_PAGE_FILES touch_map.js touch_play.js wake_lock.js offline.js manifest.webmanifest)
list(TRANSFORM WEB_PAGE_FILES PREPEND ${WEB_PAGE_DIR}/ OUTPUT_VARIABLE WEB_PAGE_FILE_PATHS)
add_custom_command(TARGET zorbelkan-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_DIR}/index.html ${WEB_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILE_PATHS} ${WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/zobl.fnt ${WEB_SITE_DIR}/zobl.fnt
  VERBATIM)

# The web app's icons, drawn by the block painter (run under Node, as
# the browser build's tools are) and turned into PNG by Python's zlib.
add_executable(make_web_icons ${CMAKE_SOURCE_DIR}/tools/make_web_icons.cpp)
target_link_libraries(make_web_icons PRIVATE zorbelkan_game)
target_compile_options(make_web_icons PRIVATE -fexceptions)
target_link_options(make_web_icons PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
set(WEB_ICONS icon-192 icon-512 icon-maskable-512)
set(WEB_ICON_PNGS ${WEB_ICONS})
list(TRANSFORM WEB_ICON_PNGS PREPEND ${WEB_SITE_DIR}/)
list(TRANSFORM WEB_ICON_PNGS APPEND .png)
set(WEB_ICON_ARGS "")
foreach(icon IN LISTS WEB_ICONS)
  list(APPEND WEB_ICON_ARGS ${CMAKE_CURRENT_BINARY_DIR}/icons/${icon}.ppm ${WEB_SITE_DIR}/${icon}.png)
endforeach()
add_custom_command(OUTPUT ${WEB_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons ${WEB_SITE_DIR}
  COMMAND node $<TARGET_FILE:make_web_icons> ${CMAKE_CURRENT_BINARY_DIR}/icons
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/ppm_to_png.py ${WEB_ICON_ARGS}
  DEPENDS make_web_icons ${CMAKE_SOURCE_DIR}/tools/ppm_to_png.py
  VERBATIM)

# The service worker last: it names every file of the site and the build they
# make. Then each file gets its precompressed copies.
set(WEB_KEPT_FILES index.html zorbelkan.js zorbelkan.wasm zobl.fnt touch_map.js touch_play.js wake_lock.js offline.js
  manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
add_custom_target(web-site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} -DTEMPLATE=${WEB_PAGE_DIR}/sw.js.in "-DFILES=${WEB_KEPT_FILES}"
    -P ${CMAKE_SOURCE_DIR}/cmake/web/write_worker.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} "-DFILES=${WEB_KEPT_FILES};sw.js"
    -P ${CMAKE_SOURCE_DIR}/cmake/web/compress_site.cmake
  DEPENDS zorbelkan-web ${WEB_ICON_PNGS} ${WEB_PAGE_DIR}/sw.js.in
  VERBATIM)
