# The bot's whole game in the sim, timed: `cmake --build build --target bench_sim_game`
# builds it; run it from the build folder (it finds zorbelkan-sim and zobl.fnt there).
add_executable(bench_sim_game EXCLUDE_FROM_ALL tools/bench_sim_game.cpp tests/support/bot.cpp
                              tests/support/sim_session.cpp)
target_include_directories(bench_sim_game PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_sim_game PRIVATE
  ZORBELKAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZORBELKAN_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZORBELKAN_SIM="$<TARGET_FILE:zorbelkan-sim>"
  ZORBELKAN_REPLY_PLAYBACK="$<TARGET_FILE:bench_reply_playback>")
add_dependencies(bench_sim_game zorbelkan-sim bench_reply_playback)
# The stand-in that plays recorded replies back, for the pipes and driver alone.
add_executable(bench_reply_playback EXCLUDE_FROM_ALL tools/bench_reply_playback.cpp)
