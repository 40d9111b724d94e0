# The busy-polling baseline of `make bench` (tools/bench_busy_poll.cpp).
if(TARGET zorbelkan)
  add_executable(bench_busy_poll ${CMAKE_SOURCE_DIR}/tools/bench_busy_poll.cpp)
  target_link_libraries(bench_busy_poll PRIVATE PkgConfig::SDL2)
endif()

# The window game without its recorder, for the bench's paired rows of a
# round's keys recorded and not: the same sources, and the recorder's own
# file built to record nothing (its object stands in for the library's).
# Never installed, and built by `make bench` alone.
if(TARGET zorbelkan)
  get_target_property(ZORBELKAN_WINDOW_SOURCES zorbelkan SOURCES)
  add_executable(zorbelkan-unrecorded EXCLUDE_FROM_ALL ${ZORBELKAN_WINDOW_SOURCES} ${CMAKE_SOURCE_DIR}/src/model/replay_recorder.cpp)
  target_compile_definitions(zorbelkan-unrecorded PRIVATE ZORBELKAN_UNRECORDED)
  target_link_libraries(zorbelkan-unrecorded PRIVATE zorbelkan_game PkgConfig::SDL2)
endif()
