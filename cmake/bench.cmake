# The busy-polling baseline of `make bench` (tools/bench_busy_poll.cpp).
if(TARGET zorbelkan)
  add_executable(bench_busy_poll ${CMAKE_SOURCE_DIR}/tools/bench_busy_poll.cpp)
  target_link_libraries(bench_busy_poll PRIVATE PkgConfig::SDL2)
endif()
