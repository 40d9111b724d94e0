# The monkey soak (tools/soak.cpp): whole games from random keys on the
# headless screen with every invariant checked after each key. It is linked
# with --wrap so that it sees every saved and restored screen rectangle and
# every poll of the round timer.
add_executable(zorbelkan-soak ${CMAKE_SOURCE_DIR}/tools/soak.cpp)
target_link_libraries(zorbelkan-soak PRIVATE zorbelkan_headless zorbelkan_game)
target_link_options(zorbelkan-soak PRIVATE
  -Wl,--wrap=_Z8saveRectiiii -Wl,--wrap=_Z11restoreRectRK9SavedRectii -Wl,--wrap=_Z16updateRoundTimerv)
target_compile_definitions(zorbelkan-soak PRIVATE ZORBELKAN_FONT="${CMAKE_BINARY_DIR}/zobl.fnt")

# A few games with every build's tests; `make check` and `make soak` play many more.
if(BUILD_TESTING)
  add_test(NAME soak_short COMMAND zorbelkan-soak --games 40 --seed 99)
endif()
