# The browser build, configured with emcmake (make web): the game library
# with the web backend, compiled to WebAssembly, and the static site in
# site/: index.html, zorbelkan.js, zorbelkan.wasm and zobl.fnt.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/site)

# endProgram unwinds to main with an exception.
target_compile_options(zorbelkan_game PRIVATE -fexceptions)
# The page is fetched on every first visit, so the release build is
# optimised for size: the game does little work a frame, and -O3's inlining
# and unrolling cost some 11 KB of the compressed wasm. (A later -O wins.)
set(WEB_SIZE_OPTIMISED $<$<CONFIG:Release>:-Os>)
target_compile_options(zorbelkan_game PRIVATE ${WEB_SIZE_OPTIMISED})

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(zorbelkan-web ${WEB_SOURCES})
target_compile_options(zorbelkan-web PRIVATE -fexceptions ${WEB_SIZE_OPTIMISED})
target_link_libraries(zorbelkan-web PRIVATE zorbelkan_game)
# The page around the game: small modules of one job each, run inside the
# game's script before it starts, joined in this order (each one's needs
# come before it; page_core.js holds what they share).
set(WEB_PAGE_PRE_JS page_core.js page_address.js page_symbols.js page_loading.js page_full_screen.js
  page_gamepad.js page_picture.js page_sound.js page_storage.js page_end.js page_seed.js page_replay_link.js page_replay_watch.js page_replay_list.js page_test_hooks.js)
list(TRANSFORM WEB_PAGE_PRE_JS PREPEND ${WEB_PAGE_DIR}/ OUTPUT_VARIABLE WEB_PAGE_PRE_JS_PATHS)
set(WEB_PAGE_PRE_JS_OPTIONS "")
foreach(module IN LISTS WEB_PAGE_PRE_JS_PATHS)
  list(APPEND WEB_PAGE_PRE_JS_OPTIONS "SHELL:--pre-js ${module}")  # SHELL: keeps each --pre-js
endforeach()
set_target_properties(zorbelkan-web PROPERTIES
  OUTPUT_NAME zorbelkan
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR}
  LINK_DEPENDS "${CMAKE_BINARY_DIR}/asyncify_never_waits.txt;${WEB_PAGE_PRE_JS_PATHS};${WEB_PAGE_DIR}/index.html;${WEB_PAGE_DIR}/touch_map.js;${WEB_PAGE_DIR}/touch_play.js;${WEB_PAGE_DIR}/wake_lock.js;${WEB_PAGE_DIR}/offline.js;${WEB_PAGE_DIR}/manifest.webmanifest")
# ASYNCIFY doubles every function that can be on the stack at a wait, and
# it takes every indirect call, and every call made through the exceptions'
# invoke_ wrappers, for one that can reach a wait. The functions below never
# reach a wait (the page's sleep, its store or read of the folder, or an
# fsync of a file in the stored folder), so they are left as they are. An
# entry that did reach one would break the game at that wait, in the
# browser tests that pass through it (tests/web/replay_test.mjs reads,
# lists, plays and shares replays; site_test.mjs starts, plays, pauses
# and saves games). After each link tools/check_asyncify_removals.py fails
# the build on an entry that names no function (renamed, or inlined away
# at -Os), or one that reaches a wait by direct calls or a try's calls.
set(WEB_ASYNCIFY_NEVER_WAITS
  # The C++ runtime: allocation (no new-handler is ever set), the
  # type-info walks of a catch or a dynamic_cast, std::terminate, the
  # standard library's strings, vectors, number texts, error objects,
  # filesystem paths and random device: none calls back into the game.
  "operator new(unsigned long)"
  "std::terminate()"
  "__cxxabiv1::*"
  "__cxa_can_catch"
  "__dynamic_cast"
  "std::__2::basic_string*"
  "std::__2::vector*"
  "void std::__2::vector*"
  "std::__2::enable_if*"
  "std::__2::to_string*"
  "std::__2::error_category::*"
  "std::__2::system_error::*"
  "std::__2::__throw_system_error(int, char const*)"
  "std::__2::__fs::filesystem::*"
  "void std::__2::__fs::filesystem::*"
  "std::__2::shared_ptr*"
  "std::__2::__shared_ptr_emplace*"
  "std::__2::random_device::*"
  "std::__2::__split_buffer*"
  "std::__2::__throw_length_error(char const*)"
  "std::runtime_error::*"
  "std::logic_error::*"
  "std::length_error::*"
  "std::out_of_range::*"
  # printf's formatting: its indirect calls go to its own writers only,
  # which write to memory or to the console.
  "__fwritex"
  "__vfprintf_internal"
  "pop_arg"
  "printf_core"
  "fmt_fp"
  "out"
  # The replay file's encoder and decoder (bytes in, bytes or a reason out).
  "encodeReplay(Replay const&)"
  "decodeReplay(unsigned char const*, unsigned long)"
  "(anonymous namespace)::put32(std::__2::vector<unsigned char, std::__2::allocator<unsigned char> >&, unsigned int)"
  "(anonymous namespace)::damaged(char const*)"
  # The kept replays' names and the page's list of them: plain reads of
  # files in memory, never a store (keepReplay, which writes, is not here).
  "replayFileNameFor(HighScoreEntry const&, int)"
  "replayFileOfRank(HighScoreTable const&, int)"
  "(anonymous namespace)::inFolder(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)"
  "zorbelkan_replays"
  "(anonymous namespace)::addJsonText(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> >&, char const*, std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)"
  "(anonymous namespace)::addJsonNumber(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> >&, char const*, long)"
  "(anonymous namespace)::isFile(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)"
  "readLinkedReplay(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&, Replay&)"
  "(anonymous namespace)::keepLastKeyScreen(unsigned long)"
  # Reading, listing, making and removing the player's own files: system
  # calls only (writeNewFile syncs its file, so it is not here).
  "readOwnFile(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&, unsigned long, std::__2::vector<unsigned char, std::__2::allocator<unsigned char> >&)"
  "namesInFolder(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)"
  "makeOwnFolder(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&, std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> >&)"
  "removeOwnFile(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)"
  "(anonymous namespace)::ownerName(unsigned int)"
  "currentFolder()"
  # The address's options, a saved rectangle of the picture, the key
  # queue's push and the top ten's number texts: plain data.
  "parseWebOptions(std::__2::vector<std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> >, std::__2::allocator<std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > > > const&)"
  "saveRect(int, int, int, int)"
  "queueKey(KeyPress)"
  "(anonymous namespace)::rightAligned(long, unsigned long)"
  "zorbelkan_state"
  # The panels of the playing screen: drawing into the picture only (the
  # whole playfield's drawing is folded into the game loop, which waits).
  "drawTimerPanel(short)"
  "drawRoundPanel(short)"
  "drawColorsPanel(short, short)"
  "drawScorePanel(short, int)"
  "drawPercentPanel(short, short)"
  "rightAligned3(int)"
  # The page's events and buttons: each notes a key, a pause or a change
  # of the replay's pace and wakes the waiting game; none waits itself.
  "(anonymous namespace)::onKeyDown(int, EmscriptenKeyboardEvent const*, void*)"
  "(anonymous namespace)::onBlur(int, EmscriptenFocusEvent const*, void*)"
  "(anonymous namespace)::onVisibilityChange(int, EmscriptenVisibilityChangeEvent const*, void*)"
  "zorbelkan_pad_key"
  "zorbelkan_steer_replay"
  "steerReplayByKey(KeyPress const&)"
  "(anonymous namespace)::steer(int)"
  "(anonymous namespace)::showTitle()")
# One name a line: the names hold commas and spaces.
list(JOIN WEB_ASYNCIFY_NEVER_WAITS "\n" WEB_ASYNCIFY_NEVER_WAITS_LINES)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/asyncify_never_waits.txt CONTENT "${WEB_ASYNCIFY_NEVER_WAITS_LINES}\n" @ONLY)
# ASYNCIFY lets each of the game's waits return to the browser and resume.
target_link_options(zorbelkan-web PRIVATE
  -fexceptions
  ${WEB_SIZE_OPTIMISED}
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify_never_waits.txt
  # emscripten's small allocator: the game allocates little and seldom
  # (a menu's saved picture, a replay's keys), and dlmalloc is some 6 KB more
  # (2 KB compressed).
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_zorbelkan_screen,_zorbelkan_state,_zorbelkan_symbols,_zorbelkan_set_symbols,_zorbelkan_pad_key,_zorbelkan_typing_name,_zorbelkan_steer_replay,_zorbelkan_playing,_zorbelkan_replays,_zorbelkan_last_key_screen"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString"
  # The functions' names, for the check of the list above.
  --emit-symbol-map
  ${WEB_PAGE_PRE_JS_OPTIONS})

# Debian's terser (its Node modules in /usr/share/nodejs) squeezes the
# game's script after the link.
find_program(WEB_TERSER terser REQUIRED)

# The page's own modules, loaded by index.html beside the game's script, and
# the web app's manifest.
set(WEB_PAGE_FILES touch_map.js touch_play.js wake_lock.js offline.js manifest.webmanifest)
list(TRANSFORM WEB_PAGE_FILES PREPEND ${WEB_PAGE_DIR}/ OUTPUT_VARIABLE WEB_PAGE_FILE_PATHS)
add_custom_command(TARGET zorbelkan-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rename ${WEB_SITE_DIR}/zorbelkan.js.symbols ${CMAKE_BINARY_DIR}/zorbelkan.js.symbols
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${CMAKE_COMMAND} -DTERSER=${WEB_TERSER}
    -DSCRIPT=${WEB_SITE_DIR}/zorbelkan.js -P ${CMAKE_SOURCE_DIR}/cmake/web/finish_script.cmake
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/check_asyncify_removals.py ${WEB_SITE_DIR}/zorbelkan.wasm
    ${CMAKE_BINARY_DIR}/zorbelkan.js.symbols ${CMAKE_BINARY_DIR}/asyncify_never_waits.txt ${WEB_SOURCES}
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
