# libFuzzer targets for every way outside bytes enter the game: the font file,
# the top-10 file with the screen that shows it, a replay file, and the sim's commands.
# Configure a folder of its own with clang and -DZORBELKAN_FUZZ=ON (make fuzz).
option(ZORBELKAN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(ZORBELKAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZORBELKAN_FUZZ needs clang++ as the C++ compiler")
  endif()
  # Coverage for the fuzzer in everything the targets reach; clang warns about
  # other things than gcc does, and the gcc build already holds the line there.
  foreach(lib zorbelkan_game zorbelkan_headless)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
  endforeach()
  # The pixel loops of the screen take no outside bytes; tracing every compare
  # there made the targets that draw ten times slower.
  # The same for the block painter, the boxes it paints a row at a time and the
  # headless clock, which read no input, and the state line's writer, asked for
  # after almost every command, whose few tests of the game's numbers give the
  # fuzzer no way into the input.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/canvas.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/png_writer.cpp ${CMAKE_SOURCE_DIR}/src/draw/blocks.cpp
    ${CMAKE_SOURCE_DIR}/src/draw/frames.cpp ${CMAKE_SOURCE_DIR}/src/platform/headless/headless_backend.cpp
    ${CMAKE_SOURCE_DIR}/src/model/state_json.cpp
    PROPERTIES COMPILE_OPTIONS "-fno-sanitize-coverage=trace-cmp")
  # Every input plays the title, whose fills, wipes and blocks cover the screen
  # many times over: with each pixel store checked and counted they took most
  # of an input's time. The canvas clips every store to its array itself, the
  # boxes painted a row at a time are painted so only where they lie wholly on
  # the screen, and the sanitizer build of the tests still checks both; here
  # their loops run plain. Their short spans go on in words (fillPixels), not
  # through memset, whose calls would be checked again.
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/canvas.cpp ${CMAKE_SOURCE_DIR}/src/draw/frames.cpp
    APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=all)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    string(REPLACE "_fuzz" "" name ${name})
    string(REPLACE "_" "-" name ${name})
    add_executable(fuzz-${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp)
    target_compile_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz-${name} PRIVATE zorbelkan_headless zorbelkan_game)
    target_include_directories(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(fuzz-${name} PRIVATE ZORBELKAN_FONT="${CMAKE_BINARY_DIR}/zobl.fnt")
    list(APPEND FUZZ_TARGETS fuzz-${name})
  endforeach()
  add_custom_target(fuzz-targets DEPENDS ${FUZZ_TARGETS})
endif()
